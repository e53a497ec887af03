/*
 * When the window size differs from the last one handled, the late update measures the parent and
 * derives one even scale from sizeDelta.
 */
#include "ui/aspect_fit.h"

#include <algorithm>

#include "core/engine.h"
#include "core/object.h"
#include "ui/layout.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace eng::ui {

float AspectFit::fitScale(Vec2 size, Vec2 room, float maxScale) {
  if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return 1;
  // The smaller ratio lets both sides fit: 1600×900 in 800×600 gives min(0.5, 0.667) = 0.5, so it
  // shows as 800×450.
  const float k = std::min(room.x / size.x, room.y / size.y);
  return maxScale > 0 ? std::min(k, maxScale) : k;
}

void AspectFit::lateUpdate(float) {
  auto* ui = engine().service<UiSystem>();
  GameObject* parent = object().parent();
  auto* rt = object().get<RectTransform>();
  if (!ui || !parent || !rt) return;
  const Vec2 window = ui->windowSize();
  if (window == fittedFor_) return;
  fittedFor_ = window;
  const auto room = frameOf(*parent, window);
  if (!room) return;
  const float k = fitScale(rt->sizeDelta, room->rect.size, maxScale);
  object().localScale = Vec3(k, k, 1);
}

}  // namespace eng::ui
