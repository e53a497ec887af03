#pragma once
// Where a UI object sits inside its parent's rectangle.
//
// Canvas units: the canvas is its reference size (1280×720 by default) scaled to the
// window, origin at its bottom-left corner, y growing upward. anchorMin/anchorMax are
// fractions of the parent's rectangle ((0,0) its bottom-left, (1,1) its top-right);
// the object's own rectangle is the anchored area grown by sizeDelta, placed so its
// pivot sits anchoredPosition away from the anchors' pivot point. A parent without a
// RectTransform passes its own rectangle on unchanged; the canvas is the outermost one.
//
// Layout writes the object's localPosition (the pivot in the parent's space), so the
// engine's world transform of a UI object is in canvas units. Writing localPosition
// moves anchoredPosition by the same amount at the next layout; when both are written
// in the same frame, anchoredPosition wins.
#include "core/component.h"
#include "ui/rect.h"

namespace eng::ui {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  void reflect(Reflector& r) override;

  // The rectangle in the object's own space (the pivot is the origin), as of the last layout.
  const Rect& rect() const { return rect_; }
  // Lays the object out in parentRect (the parent's rectangle in the parent's space).
  void layout(const Rect& parentRect);

  // Fills the parent (anchors 0..1, no margins).
  void stretch();
  // A fixed size whatever the anchors span.
  void setSize(Vec2 size);

 private:
  Rect rect_;
  Vec2 lastAnchored_{0, 0};
  Vec2 lastLocal_{0, 0};
  bool synced_ = false;
};

}  // namespace eng::ui
