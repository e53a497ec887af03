/*
 * Moves its UI object sideways by speed times frame time, jumps it back to the start once past the
 * end, and adds a sine bob around the height it had at start.
 */
#include "course/cruza_ceu.h"

#include <cmath>
#include <numbers>

#include "ui/rect_transform.h"

namespace lumira {

void CruzaCeu::onStart() {
  if (auto* rt = object().get<eng::ui::RectTransform>()) baseY_ = rt->anchoredPosition.y;
}

void CruzaCeu::update(float dt) {
  auto* rt = object().get<eng::ui::RectTransform>();
  if (!rt) return;
  t_ += dt;
  float x = rt->anchoredPosition.x + velocidade * dt;
  // The sign of the speed decides which side counts as the end: at 120 the jump comes past 760, at
  // a negative speed below ate.
  if ((velocidade > 0 && x > ate) || (velocidade < 0 && x < ate)) x = de;
  const float fase = periodo > 0 ? 2 * std::numbers::pi_v<float> * t_ / periodo : 0;
  rt->anchoredPosition = {x, baseY_ + amplitude * std::sin(fase)};
}

}  // namespace lumira
