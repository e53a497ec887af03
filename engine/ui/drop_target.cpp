/*
 * A drop fires the scene-bound event first, then hands the piece to code.
 */
#include "ui/drop_target.h"

namespace eng::ui {

void DropTarget::reflect(Reflector& r) { field(r, "onDropped", onDropped); }

void DropTarget::onDrop(const PointerEvent&, GameObject& piece) {
  onDropped.invoke();
  dropped.invoke(&piece);
}

}  // namespace eng::ui
