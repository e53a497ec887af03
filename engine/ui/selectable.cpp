/*
 * Turns pointer events and the interactable switches into one of four states, and that state into
 * a tint and a scale that fade over real time. The handlers only set flags and a hold deadline;
 * state() ranks them, and refreshLook() moves the look one step toward the result and hands the
 * tint to the target graphic. The deadline and the now passed in must come from the same clock,
 * the one realNow() reads.
 */
#include "ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/panel.h"
#include "ui/theme.h"

namespace eng::ui {

Selectable::Selectable() {
  const ButtonTints& t = Theme::current().button;
  normalColor = t.normal;
  highlightedColor = t.highlighted;
  pressedColor = t.pressed;
  disabledColor = t.disabled;
}

void Selectable::reflectSelectable(Reflector& r) {
  field(r, "interactable", interactable);
  field(r, "targetGraphic", targetGraphic);
  field(r, "normalColor", normalColor);
  field(r, "highlightedColor", highlightedColor);
  field(r, "pressedColor", pressedColor);
  field(r, "disabledColor", disabledColor);
}

bool Selectable::isInteractable() const {
  if (!interactable || !activeAndEnabled()) return false;
  // The walk starts at the control's own object, so a CanvasGroup beside it counts too. A group
  // that is itself disabled locks nothing.
  for (const GameObject* o = objectPtr(); o; o = o->parent())
    if (auto* g = o->get<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  if (!objectPtr()) return nullptr;
  if (auto* i = object().get<Image>()) return i;
  if (auto* p = object().get<Panel>()) return p;
  return nullptr;
}

double Selectable::realNow() const {
  Engine* e = Engine::currentPtr();
  return e ? e->clock().realTime : 0.0;
}

Selectable::State Selectable::state(double now) const {
  // A press taken shows its hold even when what it did locks the control at once (an
  // answer locks the answers): the lock's look follows. A locked control takes no press.
  if (now < pressedUntil_) return State::Pressed;
  if (!isInteractable()) return State::Disabled;
  if (held_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

std::optional<double> Selectable::refreshLook(float dt, double now) {
  const ButtonTints& theme = Theme::current().button;
  const State s = state(now);
  const Color goal = s == State::Disabled      ? disabledColor
                     : s == State::Pressed     ? pressedColor
                     : s == State::Highlighted ? highlightedColor
                                               : normalColor;
  const float goalScale = s == State::Pressed && shrinksWhenPressed() ? theme.pressScale : 1.f;
  // The first call takes the goal at once, so a control doesn't fade in from white. A fadeDuration
  // of 0 also lands here, which keeps it out of the division below.
  if (!lookStarted_ || theme.fadeDuration <= 0) {
    tint_ = goal;
    scale_ = goalScale;
    lookStarted_ = true;
  } else {
    // A straight move at a fixed rate arrives exactly, in fadeDuration at most.
    const float step = std::max(dt, 0.f) / theme.fadeDuration;
    auto toward = [step](float from, float to) {
      return from < to ? std::min(from + step, to) : std::max(from - step, to);
    };
    // A channel crosses the full 0 to 1 in fadeDuration, so a smaller change ends sooner: 1 to
    // 0.84 at 0.08 s takes about 0.013 s.
    tint_ = {toward(tint_.r, goal.r), toward(tint_.g, goal.g), toward(tint_.b, goal.b),
             toward(tint_.a, goal.a)};
    // The shrink is spread over the whole fadeDuration. The floor keeps the scale moving when
    // pressScale is 1 or more, where the range would be 0 or negative.
    const float range = std::max(1.f - theme.pressScale, 1e-3f);
    scale_ = scale_ < goalScale ? std::min(scale_ + step * range, goalScale)
                                : std::max(scale_ - step * range, goalScale);
  }
  if (Graphic* g = target()) g->setStateTint(tint_);
  if (tint_ != goal || scale_ != goalScale) return 0.0;
  // Released but still within the hold, so the look next changes when the deadline passes.
  if (s == State::Pressed && !held_) return pressedUntil_ - now;
  return std::nullopt;
}

void Selectable::onPointerDown(const PointerEvent&) {
  if (!isInteractable()) return;
  held_ = true;
  pressedUntil_ = realNow() + Theme::current().button.pressHold;
}

void Selectable::showPress() { pressedUntil_ = realNow() + Theme::current().button.pressHold; }

void Selectable::onPointerUp(const PointerEvent&) { held_ = false; }
void Selectable::onPointerEnter(const PointerEvent&) { hovered_ = true; }
void Selectable::onPointerExit(const PointerEvent&) { hovered_ = false; }

void Selectable::onDisable() {
  held_ = false;
  hovered_ = false;
}

}  // namespace eng::ui
