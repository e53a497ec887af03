// Picking a piece up and putting it down without holding the pointer: the same
// begin / drag / drop / end a drag sends, spread over frames like a short drag.
#include <algorithm>
#include <cmath>

#include "ui/handler_lists.h"
#include "ui/query.h"
#include "ui/ring.h"
#include "ui/selectable.h"
#include "ui/theme.h"
#include "ui/ui_system.h"

namespace eng::ui {

using namespace detail;

namespace {
constexpr float kLiftScale = 1.08f;  // a picked-up piece draws this much larger

// No CanvasGroup above switches it off, and its own control (if any) is on.
bool pieceUsable(const GameObject& piece) {
  for (auto* s : piece.getAll<Selectable>())
    if (!s->isInteractable()) return false;
  auto f = frameOf(piece);
  return f && f->interactable;
}

float easeInOut(float t) { return t * t * (3 - 2 * t); }
}  // namespace

GameObject* UiSystem::carried() const {
  auto p = carry_.piece.lock();
  return p && !p->destroyed() ? p.get() : nullptr;
}

bool UiSystem::pickUp(GameObject& obj) {
  GameObject* piece = nullptr;
  Handlers handlers = handlersFrom<DragHandler>(&obj, &piece);
  if (!piece || carryMoving() || dragging_ || !pieceUsable(*piece)) return false;
  if (carried() == piece) return true;
  if (carried()) putBack();
  const Vec2 at = screenCenter(*piece);
  carry_ = {};
  carry_.piece = piece->weak();
  carry_.handlers = handlers;
  carry_.start = carry_.at = at;
  carry_.lifted = piece;
  setLifted(piece, kLiftScale);
  const PointerEvent e{at, at, {0, 0}, raycast(at), nullptr};
  each<DragHandler>(handlers, [&](DragHandler& h) { h.onBeginDrag(e); });
  notifyDrag(DragNotice::Phase::Begin, *piece, e);
  return true;
}

void UiSystem::putDownAt(Vec2 p) {
  if (!carried() || carryMoving()) return;
  carry_.moving = true;
  carry_.arrived = false;
  carry_.from = carry_.at;
  carry_.to = p;
  carry_.t = 0;
}

void UiSystem::putBack() {
  GameObject* piece = carried();
  if (!piece || carryMoving()) return;
  // One step on the spot, as a drag that went nowhere, then the end on no target.
  const PointerEvent e{carry_.start, carry_.start, {0, 0}, raycast(carry_.start), nullptr};
  each<DragHandler>(carry_.handlers, [&](DragHandler& h) { h.onDrag(e); });
  notifyDrag(DragNotice::Phase::Move, *piece, e);
  endCarry(nullptr, carry_.start);
}

void UiSystem::carryFrame(float dt) {
  auto piece = carry_.piece.lock();
  if (!piece || piece->destroyed() || !piece->activeInHierarchy()) {
    // The piece went away while held: there is nothing left to let go.
    carry_ = {};
    setLifted(nullptr, 1);
    return;
  }
  if (!carry_.moving) return;
  if (carry_.arrived) {
    endCarry(dropTargetAt(carry_.to, piece.get()), carry_.to);
    return;
  }
  carry_.t = carryTravel > 0 ? std::min(1.f, carry_.t + std::max(dt, 0.f) / carryTravel) : 1.f;
  const float k = easeInOut(carry_.t);
  const Vec2 p = carry_.from + (carry_.to - carry_.from) * k;
  carry_.arrived = carry_.t >= 1;
  if (p == carry_.at) return;
  const PointerEvent e{p, carry_.start, p - carry_.at, raycast(p), dropTargetAt(p, piece.get())};
  carry_.at = p;
  each<DragHandler>(carry_.handlers, [&](DragHandler& h) { h.onDrag(e); });
  notifyDrag(DragNotice::Phase::Move, *piece, e);
}

void UiSystem::endCarry(GameObject* target, Vec2 p) {
  auto piece = carry_.piece.lock();
  const Handlers handlers = std::move(carry_.handlers);
  const Vec2 start = carry_.start;
  carry_ = {};  // a handler may pick the piece up again
  setLifted(nullptr, 1);
  if (!piece || piece->destroyed()) return;
  const PointerEvent e{p, start, {0, 0}, raycast(p), target};
  if (target)
    each<DropHandler>(handlersFrom<DropHandler>(target),
                      [&](DropHandler& h) { h.onDrop(e, *piece); });
  each<DragHandler>(handlers, [&](DragHandler& h) { h.onEndDrag(e); });
  notifyDrag(DragNotice::Phase::End, *piece, e);
}

bool UiSystem::carryClick(Vec2 p, GameObject* hit) {
  GameObject* piece = carried();
  if (!piece) return false;
  if (carryMoving()) return true;  // on its way down: the click waits for nothing
  if (dropTargetAt(p, piece)) {
    putDownAt(p);
    return true;
  }
  const bool onPiece = within(hit, piece);
  putBack();
  return onPiece;  // a click elsewhere still does what it does there
}

void UiSystem::drawCarriedLook(render::DrawList& list, const UiFrame& f, const GameObject& obj,
                               double now) const {
  const Theme& theme = Theme::current();
  // A warm ring with a glow that breathes a little, so the piece in hand is plain to see.
  const float pulse = 0.75f + 0.25f * float(std::sin(now * 5.0));
  const Color glow = theme.color("accent"), ring = theme.color("accentDark");
  drawRing(list, f, obj, 12, 7, 12, {glow.r, glow.g, glow.b, 0.6f * pulse});
  drawRing(list, f, obj, 6, 4, 12, ring);
}

}  // namespace eng::ui
