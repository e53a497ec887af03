#pragma once
// Escape (a phone's back key too) presses the button this sits on: a panel's close, a
// screen's back, a result's OK. The UI hands Escape to the top-most such button that
// can be reached, so a panel covered by another is never closed first, and a screen
// with nothing of the kind ignores it. It never goes on a quit button.
#include "core/component.h"
#include "ui/handlers.h"

namespace lumira {

class EscClica : public eng::Component, public eng::ui::CancelHandler {
 public:
  void onCancel() override;
};

}  // namespace lumira
