#include "tween/tween.h"

#include <algorithm>

#include "core/object.h"

namespace eng::tween {

namespace {
// Frame times are float sums: a tween ending a hair early beats one frame late.
constexpr double kSlack = 1e-5;
}  // namespace

Tween::Tween(GameObject* target, float duration, std::vector<float> end, Getter get, Setter set)
    : hasTarget_(target != nullptr),
      duration_(std::max(0.f, duration)),
      to_(std::move(end)),
      get_(std::move(get)),
      set_(std::move(set)) {
  target_ = target;
  now_.resize(to_.size());
}

GameObject* Tween::target() const { return target_.get(); }

bool Tween::targetGone() const { return hasTarget_ && !target_; }

void Tween::apply(float fraction) {
  const float k = ease(ease_, fraction);
  for (size_t i = 0; i < to_.size(); ++i) {
    const float a = i < from_.size() ? from_[i] : to_[i];
    // The last step writes the end values exactly, not a sum that misses them by rounding.
    now_[i] = fraction >= 1 ? to_[i] : a + (to_[i] - a) * k;
  }
  if (set_) set_(now_.data());
}

void Tween::finish() {
  done_ = true;
  // Move the action out first: it may start a tween that replaces this one's owner.
  auto action = std::move(onComplete_);
  onComplete_ = nullptr;
  if (action) action();
}

void Tween::step(float dt) {
  if (done_) return;
  if (targetGone()) {
    done_ = true;
    return;
  }
  if (paused_) return;
  elapsed_ += dt;
  if (!started_) {
    if (elapsed_ + kSlack < delay_) return;
    started_ = true;
    if (get_) from_ = get_();
  }
  const double run = elapsed_ - delay_;
  const bool end = duration_ <= 0 || run + kSlack >= duration_;
  apply(end ? 1.f : std::clamp(float(run / duration_), 0.f, 1.f));
  if (end) finish();
}

void Tween::kill(bool complete) {
  if (done_) return;
  if (!complete || targetGone()) {
    done_ = true;
    return;
  }
  if (!started_) {
    started_ = true;
    if (get_) from_ = get_();
  }
  apply(1.f);
  finish();
}

}  // namespace eng::tween
