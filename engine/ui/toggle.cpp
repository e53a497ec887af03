/*
 * A click goes through setIsOn, which stores the state and updates the mark before any listener
 * runs.
 */
#include "ui/toggle.h"

#include "ui/graphic.h"

namespace eng::ui {

void Toggle::reflect(Reflector& r) {
  reflectSelectable(r);
  field(r, "isOn", isOn);
  field(r, "graphic", graphic);
  field(r, "onValueChanged", onValueChanged);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn = on;
  refreshMark();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  setIsOnWithoutNotify(on);
  onValueChanged.invoke();
  // Reads isOn afresh, since an onValueChanged listener may have set it again.
  onChanged.invoke(isOn);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (isInteractable()) flip();
}

void Toggle::refreshMark() {
  if (graphic) graphic->setShown(isOn ? 1.f : 0.f);
}

}  // namespace eng::ui
