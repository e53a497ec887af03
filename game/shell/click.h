#pragma once
// An object that goes away when touched or clicked (it needs a graphic that catches
// presses), or when remover is called.
#include "core/component.h"
#include "ui/handlers.h"

namespace lumira {

class click : public eng::Component, public eng::ui::PointerHandler {
 public:
  void remover();
  void onPointerDown(const eng::ui::PointerEvent&) override { remover(); }
};

}  // namespace lumira
