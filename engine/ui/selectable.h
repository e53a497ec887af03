#pragma once
// A control the user can press: its interactable switch, the graphic that shows its
// state (by default an Image or Panel on the same object) and the tints for normal,
// highlighted (hovered), pressed and disabled. A press shows for at least a moment,
// with a slight shrink, so an instant tap is still seen.
#include <optional>

#include "core/component.h"
#include "ui/handlers.h"

namespace eng::ui {

class Graphic;

class Selectable : public Component, public PointerHandler, public HoverHandler {
 public:
  Selectable();
  bool interactable = true;
  Handle<Graphic> targetGraphic;
  Color normalColor, highlightedColor, pressedColor, disabledColor;

  // interactable here and in every CanvasGroup above.
  bool isInteractable() const;
  void setInteractable(bool on) { interactable = on; }
  Graphic* target() const;

  enum class State { Normal, Highlighted, Pressed, Disabled };
  State state(double realNow) const;
  // Moves the look toward the current state; called by the UI system as it draws.
  // Returns the real seconds until the look changes again on its own: 0 while it is
  // still fading, the end of a press's hold, or nullopt once it rests.
  std::optional<double> refreshLook(float realDt, double realNow);
  float visualScale() const { return scale_; }
  // Whether a press shrinks the control a little (a text field stays put).
  virtual bool shrinksWhenPressed() const { return true; }
  bool hovered() const { return hovered_; }
  bool held() const { return held_; }

  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void onPointerEnter(const PointerEvent&) override;
  void onPointerExit(const PointerEvent&) override;

 protected:
  void reflectSelectable(Reflector& r);
  // Shows the pressed look for its minimum hold, as a tap would.
  void showPress();
  void onDisable() override;
  double realNow() const;

 private:
  bool hovered_ = false;
  bool held_ = false;
  double pressedUntil_ = -1;
  Color tint_{1, 1, 1, 1};
  float scale_ = 1;
  bool lookStarted_ = false;
};

}  // namespace eng::ui
