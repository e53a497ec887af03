#pragma once
// A button: a click (press and release over it) invokes onClick while it is
// interactable. Scene files bind onClick to controller methods by name.
#include "ui/selectable.h"

namespace eng::ui {

class Button : public Selectable {
 public:
  Event onClick;

  void reflect(Reflector& r) override;
  // Invokes onClick when interactable, as a click would.
  void click();

  void onPointerClick(const PointerEvent&) override;
};

}  // namespace eng::ui
