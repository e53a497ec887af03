#pragma once
// Something a UI object draws (a picture, a panel, a text). Graphics with
// raycastTarget catch presses over their rectangle, visible or not: an invisible
// full-window image is how a screen blocks what lies under it.
#include "core/component.h"
#include "render/draw_list.h"
#include "ui/layout.h"

namespace eng::ui {

struct DrawContext {
  render::DrawList& list;
  const UiFrame& frame;
  const GameObject& source;
  // A command of the given kind covering r (in the object's space), source set.
  render::DrawCmd& add(render::DrawCmd::Kind kind, const Rect& r);
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  // Appends this graphic's commands; only called when it is visible.
  virtual void draw(DrawContext& ctx) = 0;
  // Whether there is anything to draw (a text with no characters has nothing).
  virtual bool hasContent() const { return true; }

  // The colour drawn: color × the owning control's state tint × shown × group alpha.
  Color drawColor(float groupAlpha) const;
  virtual bool visible(float groupAlpha) const {
    return hasContent() && drawColor(groupAlpha).a > 0;
  }

  // Set by the control that uses this graphic (a button's normal/hover/pressed look).
  void setStateTint(Color c) { stateTint_ = c; }
  Color stateTint() const { return stateTint_; }
  // 0 hides, 1 shows, between fades (a toggle's mark, a field's placeholder).
  void setShown(float a) { shown_ = a; }
  float shown() const { return shown_; }

 protected:
  void reflectGraphic(Reflector& r);

 private:
  Color stateTint_{1, 1, 1, 1};
  float shown_ = 1;
};

}  // namespace eng::ui
