#pragma once
// Marks an object as a place a drag piece can be dropped on, for scenes whose
// controller judges drops some other way (trigger areas, a name match at drag end):
// it makes the object a drop target for the pointer, the click-to-carry way and the
// keyboard (targets join the focus order while a piece is held). onDropped is the
// scene-bound event; dropped gives code the piece.
#include "core/component.h"
#include "ui/handlers.h"
#include "ui/value_event.h"

namespace eng::ui {

class DropTarget : public Component, public DropHandler {
 public:
  Event onDropped;
  ValueEvent<GameObject*> dropped;

  void reflect(Reflector& r) override;
  void onDrop(const PointerEvent&, GameObject& piece) override;
};

}  // namespace eng::ui
