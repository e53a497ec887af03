#include "ui/rect_transform.h"

namespace eng::ui {

void RectTransform::reflect(Reflector& r) {
  field(r, "anchorMin", anchorMin);
  field(r, "anchorMax", anchorMax);
  field(r, "pivot", pivot);
  field(r, "anchoredPosition", anchoredPosition);
  field(r, "sizeDelta", sizeDelta);
}

void RectTransform::layout(const Rect& parent) {
  const Vec2 lo = parent.min + anchorMin * parent.size;
  const Vec2 hi = parent.min + anchorMax * parent.size;
  const Vec2 size = hi - lo + sizeDelta;
  const Vec2 anchorPivot = lo + (hi - lo) * pivot;
  rect_ = {-pivot * size, size};

  Vec3& local = object().localPosition;
  // Someone moved the object itself since the last layout: keep that move.
  if (synced_ && anchoredPosition == lastAnchored_ && Vec2(local) != lastLocal_)
    anchoredPosition += Vec2(local) - lastLocal_;
  local.x = anchorPivot.x + anchoredPosition.x;
  local.y = anchorPivot.y + anchoredPosition.y;
  lastAnchored_ = anchoredPosition;
  lastLocal_ = Vec2(local);
  synced_ = true;
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::setSize(Vec2 size) {
  // sizeDelta is what the anchors' span misses; without a parent rect, assume anchors meet.
  if (anchorMin == anchorMax) {
    sizeDelta = size;
  } else {
    sizeDelta += size - rect_.size;
  }
}

}  // namespace eng::ui
