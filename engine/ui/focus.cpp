// Keyboard focus: which controls the keys can reach, their reading order, the keys
// the UI system takes and the focus ring.
#include <algorithm>

#include "platform/input.h"
#include "render/draw_list.h"
#include "ui/handler_lists.h"
#include "ui/input_field.h"
#include "ui/panel.h"
#include "ui/query.h"
#include "ui/ring.h"
#include "ui/selectable.h"
#include "ui/theme.h"
#include "ui/ui_system.h"

namespace eng::ui {

using namespace detail;

namespace {
// Screen-space bounds of a control: the y values group controls into rows, min.x orders them
// within a row.
struct Placed {
  GameObject* object;
  Vec2 min, max, center;
};

Placed placed(const UiSystem::Node& n) {
  Vec2 c[4];
  n.frame.corners(n.frame.rect, c);
  Placed p{n.object, c[0], c[0], n.frame.screen(n.frame.rect.center())};
  // Taking the extremes of all four corners gives an upright box even when the control is rotated.
  for (const Vec2& v : c) {
    p.min = glm::min(p.min, v);
    p.max = glm::max(p.max, v);
  }
  return p;
}

// Rows top to bottom, left to right within a row: a control whose centre lies within
// the height of a row's first control belongs to that row.
std::vector<GameObject*> readingOrder(std::vector<Placed> items) {
  // Stable sorting keeps controls with equal centres in the order they came in, so Tab order does
  // not vary between calls.
  std::stable_sort(items.begin(), items.end(),
                   [](const Placed& a, const Placed& b) { return a.center.y < b.center.y; });
  std::vector<GameObject*> out;
  for (size_t first = 0; first < items.size();) {
    // A row holds at least its first control, so the loop moves on each time. If that one spans y
    // 100 to 140, a centre at 130 joins its row and one at 150 starts the next.
    size_t end = first + 1;
    while (end < items.size() && items[end].center.y <= items[first].max.y) ++end;
    std::stable_sort(items.begin() + long(first), items.begin() + long(end),
                     [](const Placed& a, const Placed& b) { return a.min.x < b.min.x; });
    for (size_t i = first; i < end; ++i) out.push_back(items[i].object);
    first = end;
  }
  return out;
}

bool shiftHeld(const Input& input) { return input.key("lshift") || input.key("rshift"); }
}  // namespace

// ---- what the keys can reach ----

bool UiSystem::isControl(const GameObject& obj, const UiFrame& frame) const {
  if (frame.alpha <= 0) return false;
  // One interactable Selectable is enough. The checks below are for objects that have none, so
  // they look at the frame's own interactable state instead.
  for (auto* s : obj.getAll<Selectable>())
    if (s->isInteractable()) return true;
  if (!frame.interactable) return false;
  if (has<DragHandler>(obj)) return true;
  const GameObject* piece = carried();
  // Drop targets count only while a piece is carried, and the piece's own subtree is left out so
  // that it can't be offered as its own target.
  return piece && has<DropHandler>(obj) && !within(&obj, piece);
}

GameObject* UiSystem::controlAbove(GameObject* hit) const {
  for (GameObject* o = hit; o; o = o->parent())
    if (o->get<Selectable>() || has<DragHandler>(*o) || has<DropHandler>(*o)) return o;
  return nullptr;
}

// Tests the centre point only: it must lie in the window, and the topmost hit there must be the
// object or something inside it, such as a label on a button.
bool UiSystem::reachable(const std::vector<Node>& list, const Node& n) const {
  const Vec2 c = n.frame.screen(n.frame.rect.center());
  if (c.x < 0 || c.y < 0 || c.x > window_.x || c.y > window_.y) return false;
  return within(topHit(list, c), n.object);
}

std::vector<GameObject*> UiSystem::focusOrder(const std::vector<Node>& list) const {
  std::vector<Placed> items;
  for (const Node& n : list)
    if (isControl(*n.object, n.frame) && reachable(list, n)) items.push_back(placed(n));
  return readingOrder(std::move(items));
}

std::vector<GameObject*> UiSystem::focusOrder() { return focusOrder(nodes()); }

// ---- moving the focus ----

GameObject* UiSystem::focusedControl() const {
  auto o = focusObject_.lock();
  // The weak pointer can still lock after an object is destroyed, so the flag is checked as well.
  return o && !o->destroyed() ? o.get() : nullptr;
}

// Focusing an input field also opens it for editing with its text selected. Any other control, or
// null, ends the editing in progress; clearFocus leaves focusObject_ alone, so the new control
// keeps the focus.
void UiSystem::focusControl(GameObject* control) {
  focusObject_ = control ? control->weak() : std::weak_ptr<GameObject>();
  InputField* field = control ? control->get<InputField>() : nullptr;
  if (field && field->isInteractable())
    setFocus(field, true);
  else
    clearFocus();
}

void UiSystem::focusNext(bool backwards) {
  ringShown_ = true;
  const auto order = focusOrder();
  if (order.empty()) return;
  const auto it = std::find(order.begin(), order.end(), focusedControl());
  const int count = int(order.size());
  // With no current control in the order, the start lies just outside it: -1 steps forwards to 0,
  // count steps backwards to the last.
  int i = it == order.end() ? (backwards ? count : -1) : int(it - order.begin());
  // Adding count before the second remainder keeps the index from going negative: with 3 controls,
  // back from 0 is -1, then 2.
  i = ((backwards ? i - 1 : i + 1) % count + count) % count;
  focusControl(order[size_t(i)]);
  ringReachable_ = true;
}

// Leaves the focus alone while its control can be reached. Otherwise a control that is still
// usable but covered is remembered through focusInto, while one that is gone or switched off gives
// way to the history, then to the first control in reading order.
void UiSystem::keepFocusReachable() {
  const auto list = nodes();
  GameObject* f = focusedControl();
  bool covered = false;
  for (const Node& n : list) {
    if (n.object != f) continue;
    if (!isControl(*f, n.frame)) break;
    if (reachable(list, n)) {
      ringReachable_ = true;
      return;
    }
    covered = true;
    break;
  }
  const auto order = focusOrder(list);
  ringReachable_ = !order.empty();
  if (order.empty()) return;  // a blocker is up: the focus waits, unseen, for it to go
  // Covered by a panel or a box: the focus goes in, and comes back when it closes.
  if (covered) return focusInto(order.front());
  // Gone: back to the latest control it left that can be reached again.
  while (!focusHistory_.empty()) {
    auto back = focusHistory_.back().lock();
    // Entries are dropped as they are tried, so a control that can't be reached now is not
    // returned to later.
    focusHistory_.pop_back();
    if (back && std::find(order.begin(), order.end(), back.get()) != order.end())
      return focusControl(back.get());
  }
  focusControl(order.front());
}

// Does nothing until keyboard use has shown the ring. The control being left goes on the history,
// which keeps the latest 8 and drops the oldest.
void UiSystem::focusInto(GameObject* control) {
  if (!ringShown_ || !control) return;
  if (GameObject* from = focusedControl(); from && from != control) {
    focusHistory_.push_back(from->weak());
    if (focusHistory_.size() > 8) focusHistory_.erase(focusHistory_.begin());
  }
  focusControl(control);
}

// ---- keys ----

void UiSystem::keysFromInput(const Input& input) {
  keysTaken_.clear();
  if (InputField* f = focused()) {
    // A one-line field keeps Left and Right for its caret; Up and Down leave it.
    const bool up = arrowsMoveFocus && input.keyPressed("up");
    const bool down = arrowsMoveFocus && input.keyPressed("down");
    if (input.keyPressed("tab") || up || down) {
      // One key is taken per frame here, Tab before Up before Down. Shift sets the direction for
      // Tab only; Up goes backwards.
      keysTaken_.push_back(input.keyPressed("tab") ? "tab" : up ? "up" : "down");
      focusNext(input.keyPressed("tab") ? shiftHeld(input) : up);
    } else {
      f->handleKeys(input, engine_.clock().realTime);
    }
    return;
  }
  if (input.keysPressedInOrder().empty()) return;
  const std::vector<std::string> keys = input.keysPressedInOrder();
  for (const std::string& k : keys) {
    if (focused()) break;  // Enter opened a field: what follows is its typing
    if (k == "tab")
      focusNext(shiftHeld(input));
    else if (arrowsMoveFocus && (k == "right" || k == "down"))
      focusNext(false);
    else if (arrowsMoveFocus && (k == "left" || k == "up"))
      focusNext(true);
    else if ((k == "return" || k == "space") && ringShown_ && ringReachable_ && focusedControl())
      pressFocused();
    else if (k != "escape" || !cancel())
      continue;
    // Reached only by keys that led to an action; the rest hit the continue above. Escape counts
    // only if cancel() found something to do.
    keysTaken_.push_back(k);
  }
}

bool UiSystem::tookKey(std::string_view key) const {
  return std::find(keysTaken_.begin(), keysTaken_.end(), key) != keysTaken_.end();
}

void UiSystem::pressFocused() {
  GameObject* o = focusedControl();
  if (!o || !ringReachable_) return;
  if (GameObject* piece = carried()) {
    // A piece on its way down can't be redirected, so the press is ignored until it lands.
    if (carryMoving()) return;
    if (within(o, piece)) return putBack();
    if (has<DropHandler>(*o)) return putDownAt(screenCenter(*o));
    // The focused control is neither the piece nor a drop target: the piece goes back first, then
    // the control is pressed as usual.
    putBack();
  }
  if (auto* field = o->get<InputField>(); field && field->isInteractable())
    return setFocus(field, true);
  // As a click at its centre would: down, up, click to the handlers found there.
  const Vec2 at = screenCenter(*o);
  const PointerEvent e{at, at, {0, 0}, o, nullptr};
  const Handlers press = handlersFrom<PointerHandler>(o);
  each<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerDown(e); });
  each<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerUp(e); });
  each<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerClick(e); });
  // A click handler may have destroyed the object, so this is checked before it is picked up as a
  // piece.
  if (!o->destroyed() && has<DragHandler>(*o)) pickUp(*o);
}

bool UiSystem::cancel() {
  // A held piece comes before any cancel handler. While it is travelling putBack does nothing, but
  // the key still counts as used.
  if (carried()) {
    putBack();
    return true;
  }
  const auto list = nodes();
  // Goes from the end of the node list to its start and stops at the first reachable object with a
  // cancel handler, so one press cancels one thing.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!has<CancelHandler>(*it->object) || !reachable(list, *it)) continue;
    each<CancelHandler>(handlersFrom<CancelHandler>(it->object),
                        [](CancelHandler& h) { h.onCancel(); });
    return true;
  }
  return false;
}

// ---- the field being edited ----

InputField* UiSystem::focused() const {
  auto c = focus_.lock();
  if (!c || !c->objectPtr() || c->object().destroyed()) return nullptr;
  return dynamic_cast<InputField*>(c.get());
}

void UiSystem::setFocus(InputField* field, bool selectAll) {
  // Setting the field already being edited returns early, so focusGained does not run again and
  // selectAll has no effect.
  if (field && focused() == field) return;
  // The old field hears focusLost before the new one hears focusGained. A null or switched-off
  // field therefore just ends the editing.
  clearFocus();
  if (!field || !field->isInteractable()) return;
  focus_ = field->weak_from_this();
  focusObject_ = field->object().weak();
  field->focusGained(selectAll);
}

void UiSystem::clearFocus() {
  auto c = focus_.lock();
  // Reset before focusLost runs, so code called from there finds no focused field and a nested
  // clearFocus has nothing to do.
  focus_.reset();
  if (auto* f = c ? dynamic_cast<InputField*>(c.get()) : nullptr; f && f->objectPtr())
    f->focusLost();
}

// ---- the ring ----

void UiSystem::drawFocusRing(render::DrawList& list, const UiFrame& f,
                             const GameObject& obj) const {
  const Theme& theme = Theme::current();
  const auto* panel = obj.get<Panel>();
  // A panel's radius is scaled by pixelScale to match its drawn size; objects without a panel get
  // a fixed 8.
  const float radius = panel ? panel->radius * f.pixelScale : 8.f;
  const float w = theme.focusRingWidth;
  // A light halo round the coloured ring keeps it plain on dark pictures too.
  drawRing(list, f, obj, 5 + w + 2, 4, radius, {1, 1, 1, 0.85f});
  drawRing(list, f, obj, 5 + w, w, radius, theme.focusRing);
}

}  // namespace eng::ui
