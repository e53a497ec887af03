#pragma once
// An on/off switch: a click flips isOn; graphic (the check mark) shows while on.
// onValueChanged is the scene-bound event; onChanged gives code the new state.
#include "ui/selectable.h"
#include "ui/value_event.h"

namespace eng::ui {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Handle<Graphic> graphic;
  Event onValueChanged;
  ValueEvent<bool> onChanged;

  void reflect(Reflector& r) override;
  // Sets the state; listeners hear of it only when it changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  void flip() { setIsOn(!isOn); }

  void onPointerClick(const PointerEvent&) override;
  // Shows or hides the mark to match isOn (the UI system calls it as it draws).
  void refreshMark();
};

}  // namespace eng::ui
