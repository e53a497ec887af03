#include "ui/button.h"

namespace eng::ui {

void Button::reflect(Reflector& r) {
  reflectSelectable(r);
  field(r, "onClick", onClick);
}

void Button::click() {
  if (interactable) onClick.invoke();
}

void Button::onPointerClick(const PointerEvent&) {
  if (isInteractable()) onClick.invoke();
}

}  // namespace eng::ui
