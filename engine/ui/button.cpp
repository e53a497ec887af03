/*
 * Pointer clicks and click() meet in one private invoke, which hands the onClick call to the
 * decorator if there is one.
 */
#include "ui/button.h"

namespace eng::ui {

void Button::reflect(Reflector& r) {
  reflectSelectable(r);
  field(r, "onClick", onClick);
  field(r, "quiet", quiet);
}

void Button::click() {
  if (!interactable) return;
  showPress();
  invoke();
}

void Button::onPointerClick(const PointerEvent&) {
  if (isInteractable()) invoke();
}

void Button::invoke() {
  // An unset decorator is an empty function and tests false.
  if (const ClickDecorator& d = decorator_())
    d(*this, [this] { onClick.invoke(); });
  else
    onClick.invoke();
}

}  // namespace eng::ui
