#include "ui/ui_system.h"

#include <algorithm>

#include "platform/input.h"
#include "render/draw_list.h"
#include "ui/canvas.h"
#include "ui/graphic.h"
#include "ui/handler_lists.h"
#include "ui/input_field.h"
#include "ui/register.h"
#include "ui/selectable.h"
#include "ui/toggle.h"

namespace eng::ui {

using namespace detail;

// A piece still in hand must not stay lifted for whatever takes its address next.
UiSystem::~UiSystem() {
  if (carry_.lifted) setLifted(nullptr, 1);
}

UiSystem& UiSystem::install(Engine& engine) {
  registerComponents();
  if (!engine.service<Input>()) engine.provide(std::make_shared<Input>());
  if (!engine.service<render::DrawList>()) engine.provide(std::make_shared<render::DrawList>());
  auto ui = std::make_shared<UiSystem>(engine);
  engine.addSystem(ui);
  return engine.provide(ui);
}

// ---- walking the canvases ----

namespace {

void findCanvases(GameObject& o, std::vector<GameObject*>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  if (auto* c = o.get<Canvas>()) {
    if (c->enabled()) out.push_back(&o);
    return;  // nested canvases belong to this one
  }
  for (auto& ch : o.children()) findCanvases(*ch, out);
}

}  // namespace

std::vector<GameObject*> UiSystem::canvases() {
  // Which canvases there are depends on the hierarchy's shape alone; their order on a
  // field, so they are sorted every time.
  if (canvasesStamp_ != hierarchyStamp() || canvasesScene_ != &engine_.scene()) {
    canvases_.clear();
    for (auto& r : engine_.scene().roots()) findCanvases(*r, canvases_);
    canvasesStamp_ = hierarchyStamp();
    canvasesScene_ = &engine_.scene();
  }
  // Sorted apart from the list kept in scene order, which decides between equal orders.
  std::vector<GameObject*> sorted = canvases_;
  std::stable_sort(sorted.begin(), sorted.end(), [](GameObject* a, GameObject* b) {
    return a->get<Canvas>()->sortOrder < b->get<Canvas>()->sortOrder;
  });
  return sorted;
}

void UiSystem::walk(bool drawing, const Visit& visit, const Leave& leave) {
  const std::vector<GameObject*> list = canvases();
  for (GameObject* c : list) walkObject(*c, canvasFrame(*c, window_), drawing, visit, leave);
}

// The children to come down to, kept on one stack for the whole walk (a handler may
// reorder them meanwhile; an object is freed only at the end of the frame, so the
// pointers hold for the walk). Their copies' reference counts were a share of the walk.
size_t UiSystem::pushChildren(const GameObject& obj) {
  const size_t from = kids_.size();
  for (auto& ch : obj.children()) kids_.push_back(ch.get());
  return from;
}

void UiSystem::walkObject(GameObject& obj, const UiFrame& frame, bool drawing, const Visit& visit,
                          const Leave& leave) {
  if (!visit(obj, frame)) return;
  arrangeChildren(obj, frame);
  const size_t from = pushChildren(obj), to = kids_.size();
  for (size_t i = from; i < to; ++i)
    if (GameObject& ch = *kids_[i]; ch.activeSelf() && !ch.destroyed())
      walkObject(ch, childFrame(frame, ch, drawing), drawing, visit, leave);
  kids_.resize(from);
  if (leave) leave(obj, frame);
}

// The drawing walk, with the hover targets on the way: an object draws while its group
// opacity is above 0 and is a target while its groups block raycasts, in the frame
// without the pressed and lifted looks (the hit frame). Where no look scales the way
// down, the two frames are one.
template <class DrawFn, class LeaveFn>
void UiSystem::drawObject(GameObject& obj, const UiFrame& shown, const UiFrame& hit, Way way,
                          DrawFn& draw, LeaveFn& leave) {
  way.draws = way.draws && shown.alpha > 0;
  way.hits = way.hits && hit.blocksRaycasts;
  if (!way.draws && !way.hits) return;
  if (way.hits) drawnTargets_.push_back({&obj, hit});
  if (way.draws && !draw(obj, shown)) way.draws = false;
  arrangeChildren(obj, way.draws ? shown : hit);
  const size_t from = pushChildren(obj), to = kids_.size();
  for (size_t i = from; i < to; ++i) {
    GameObject& ch = *kids_[i];
    if (!ch.activeSelf() || ch.destroyed()) continue;
    if (!way.draws) {
      const UiFrame h = childFrame(hit, ch, false);
      drawObject(ch, h, h, {false, true, false}, draw, leave);
      continue;
    }
    const UiFrame s = childFrame(shown, ch, true);
    if (!way.hits)
      drawObject(ch, s, s, {true, false, true}, draw, leave);
    else if (!way.split && s.lookScale == shown.lookScale)
      drawObject(ch, s, s, way, draw, leave);
    else
      drawObject(ch, s, childFrame(hit, ch, false), {true, true, true}, draw, leave);
  }
  kids_.resize(from);
  if (way.draws) leave(obj, shown);
}

std::vector<UiSystem::Node> UiSystem::nodes() {
  std::vector<Node> out;
  walk(
      false,
      [&](GameObject& o, const UiFrame& f) {
        out.push_back({&o, f});
        return true;
      },
      nullptr);
  return out;
}

bool UiSystem::drawnTargetsHold() const {
  return drawnStamp_ && drawnStamp_ == hierarchyStamp() && drawnFrame_ + 1 == framesEnded_ &&
         drawnWindow_ == window_;
}

std::vector<UiSystem::Node> UiSystem::targets() {
  std::vector<Node> out;
  out.reserve(targetCount_);
  walk(
      false,
      [&](GameObject& o, const UiFrame& f) {
        if (!f.blocksRaycasts) return false;
        out.push_back({&o, f});
        return true;
      },
      nullptr);
  targetCount_ = out.size();
  return out;
}

GameObject* UiSystem::topHit(const std::vector<Node>& list, Vec2 p) const {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->frame.blocksRaycasts && it->frame.hit(p) && isRaycastTarget(*it->object))
      return it->object;
  return nullptr;
}

GameObject* UiSystem::raycast(Vec2 p) { return topHit(targets(), p); }

std::vector<GameObject*> UiSystem::raycastAll(Vec2 p) {
  std::vector<GameObject*> out;
  const auto list = targets();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->frame.blocksRaycasts && it->frame.hit(p) && isRaycastTarget(*it->object))
      out.push_back(it->object);
  return out;
}

// ---- the frame ----

void UiSystem::beginFrame(Engine& engine) {
  if (InputField* f = focused(); f && !f->isInteractable()) clearFocus();
  if (carry_.moving || !carry_.piece.expired()) carryFrame(engine.clock().unscaledDt);
  if (ringShown_) keepFocusReachable();
  auto* input = engine.service<Input>();
  if (!input) return;
  pointerFromInput(*input);
  keysFromInput(*input);
}

void UiSystem::pointerFromInput(const Input& input) {
  const Vec2 p = input.pointer();
  // A release of an earlier press comes first: a new press may follow it in this frame.
  if (input.pointerReleased() && down_ && fromInput_) pointerUp(p);
  if (input.pointerPressed()) {
    pointerDown(input.pressPosition());
    fromInput_ = true;
    if (!input.pointerHeld())
      pointerUp(p);  // pressed and released within the frame
    else if (p != input.pressPosition())
      pointerMove(p);
  } else if (!down_ && drawnTargetsHold()) {
    // The pointer's hover between presses, from last frame's drawing walk: it saw the
    // objects as this frame's first walk would, but for changes made after it was drawn
    // (a routine at the frame's end, a write between frames), which the hover then
    // shows a frame later. Every press, release and drag still walks afresh.
    updateHover(p, topHit(drawnTargets_, p));
  } else if (!down_ || fromInput_) {
    // A press made by hand (scripts) is not moved by the Input pointer.
    pointerMove(p);
  }
}

void UiSystem::endFrame(Engine& engine) {
  // What happened this frame has been seen: a frame stepped without new input
  // (a test harness, a script waiting) must not see the same press or text again.
  if (clearInputAfterFrame)
    if (auto* input = engine.service<Input>()) input->newFrame();
  ++framesEnded_;
}

std::optional<double> UiSystem::nextWakeUp(const Engine&) const {
  if (carry_.moving || !carry_.piece.expired()) return 0.0;
  return wake_;
}

void UiSystem::render(Engine& engine) {
  auto* list = engine.service<render::DrawList>();
  if (!list) return;
  list->clear();
  list->windowSize = window_;
  const float dt = engine.clock().unscaledDt;
  const double now = engine.clock().realTime;
  const GameObject* ringOn = ringShown_ && ringReachable_ ? focusedControl() : nullptr;
  const auto carriedPiece = carry_.piece.lock();
  std::optional<UiFrame> ringFrame;
  wake_.reset();
  auto draw = [&](GameObject& o, const UiFrame& f) {
    if (f.alpha <= 0) return false;
    for (auto& c : o.components()) {
      const uint8_t r = roles(*c);
      // The walk only comes down active objects: a component's own flag says it all.
      if (!(r & (kSelectable | kToggle | kInputField)) || !c->enabled()) continue;
      // Downcasts the type's roles vouch for (Component is a plain base of each).
      if (r & kSelectable)
        wake_ = earliest(wake_, static_cast<Selectable*>(c.get())->refreshLook(dt, now));
      if (r & kToggle) static_cast<Toggle*>(c.get())->refreshMark();
      if (r & kInputField) {
        auto* in = static_cast<InputField*>(c.get());
        in->prepareDraw();
        wake_ = earliest(wake_, in->nextBlink(now));
      }
    }
    DrawContext ctx{*list, f, o};
    for (auto& c : o.components())
      if (roles(*c) & kGraphic)
        if (auto* g = static_cast<Graphic*>(c.get()); g->enabled() && g->visible(f.alpha))
          g->draw(ctx);
    if (&o == ringOn) ringFrame = f;
    return true;
  };
  auto leave = [&](GameObject& o, const UiFrame& f) {
    DrawContext ctx{*list, f, o};
    for (auto& c : o.components())
      if (roles(*c) & kInputField)
        if (auto* in = static_cast<InputField*>(c.get()); in->enabled()) in->drawOverlay(ctx, now);
    if (&o == carriedPiece.get()) drawCarriedLook(*list, f, o, now);
  };
  drawnTargets_.clear();
  const uint64_t stamp = hierarchyStamp();
  const std::vector<GameObject*> canvasList = canvases();
  for (GameObject* c : canvasList) {
    const UiFrame f = canvasFrame(*c, window_);
    drawObject(*c, f, f, {true, true, false}, draw, leave);
  }
  if (ringFrame) drawFocusRing(*list, *ringFrame, *ringOn);
  // The targets hold for the next frame's hover while nothing was made, freed, switched
  // or moved in the hierarchy meanwhile (the walk itself may have done so).
  drawnStamp_ = hierarchyStamp() == stamp ? stamp : 0;
  drawnWindow_ = window_;
  drawnFrame_ = framesEnded_;
}

uint8_t UiSystem::roles(const Component& c) {
  const std::type_info* type = &typeid(c);
  for (const auto& [t, r] : roles_)
    if (t == type) return r;
  const uint8_t r = (dynamic_cast<const Selectable*>(&c) ? kSelectable : 0) |
                    (dynamic_cast<const Toggle*>(&c) ? kToggle : 0) |
                    (dynamic_cast<const InputField*>(&c) ? kInputField : 0) |
                    (dynamic_cast<const Graphic*>(&c) ? kGraphic : 0);
  roles_.emplace_back(type, r);
  return r;
}

void UiSystem::sceneReplaced(Engine& engine) {
  // Keys held across the change count as let go: a Ctrl still down from the old screen
  // (or whose release was missed) would have the new screen's fields drop all typing.
  if (auto* input = engine.service<Input>()) input->releaseAll();
  down_ = dragging_ = false;
  carry_ = {};
  setLifted(nullptr, 1);
  focusObject_.reset();
  focusHistory_.clear();
  pressHandlers_.clear();
  dragHandlers_.clear();
  pressObject_.reset();
  dragObject_.reset();
  hovered_.clear();
  focus_.reset();
  drawnTargets_.clear();
  drawnStamp_ = 0;
}

// ---- pointer ----

PointerEvent UiSystem::event(Vec2 p, GameObject* hit) const {
  return {p, down_ ? pressPos_ : p, {0, 0}, hit};
}

void UiSystem::updateHover(Vec2 p, GameObject* hit) {
  Handlers now;
  for (GameObject* o = hit; o; o = o->parent())
    for (auto& c : o->components())
      if (c->activeAndEnabled() && eng::detail::componentAs<HoverHandler>(c.get()))
        now.push_back(c);
  const PointerEvent e = event(p, hit);
  const Handlers before = std::move(hovered_);
  hovered_ = now;
  for (auto& w : before)
    if (auto c = w.lock(); c && !contains(now, c.get()))
      each<HoverHandler>({w}, [&](HoverHandler& h) { h.onPointerExit(e); });
  for (auto& w : now)
    if (!contains(before, w.lock().get()))
      each<HoverHandler>({w}, [&](HoverHandler& h) { h.onPointerEnter(e); });
}

void UiSystem::pointerDown(Vec2 p) {
  if (down_) pointerUp(p);
  GameObject* hit = topHit(targets(), p);
  GameObject* owner = nullptr;
  pressHandlers_ = handlersFrom<PointerHandler>(hit, &owner);
  pressObject_ = owner ? owner->weak() : std::weak_ptr<GameObject>();
  dragHandlers_ = handlersFrom<DragHandler>(hit, &owner);
  dragObject_ = owner ? owner->weak() : std::weak_ptr<GameObject>();
  // A press anywhere but on the focused field ends its editing.
  if (auto f = focus_.lock(); f && !contains(pressHandlers_, f.get())) clearFocus();
  // The pointer is in use: the ring hides, and the keys go on from what it pressed.
  ringShown_ = false;
  if (GameObject* control = controlAbove(hit)) focusObject_ = control->weak();
  down_ = true;
  fromInput_ = false;
  dragging_ = false;
  pressPos_ = lastPos_ = p;
  const PointerEvent e = event(p, hit);
  each<PointerHandler>(pressHandlers_, [&](PointerHandler& h) { h.onPointerDown(e); });
  updateHover(p, hit);
}

void UiSystem::pointerMove(Vec2 p) {
  // A handler switched off during the press has lost it, even if it comes back.
  auto gone = [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || !c->activeAndEnabled() || c->object().destroyed();
  };
  std::erase_if(pressHandlers_, gone);
  std::erase_if(dragHandlers_, gone);
  GameObject* hit = topHit(targets(), p);
  updateHover(p, hit);
  if (!down_) return;
  PointerEvent e = event(p, hit);
  auto dragged = dragObject_.lock();
  if (!dragging_ && !dragHandlers_.empty() && glm::distance(p, pressPos_) >= dragThreshold) {
    if (carried() && !carryMoving()) putBack();  // a piece held by click is let go first
    dragging_ = true;
    e.delta = p - pressPos_;
    if (dragged) e.dropTarget = dropTargetAt(p, dragged.get());
    each<DragHandler>(dragHandlers_, [&](DragHandler& h) { h.onBeginDrag(e); });
    if (dragged) notifyDrag(DragNotice::Phase::Begin, *dragged, e);
  }
  if (dragging_ && p != lastPos_) {
    // Deltas add up to the whole way from the press, so a dragged piece keeps its grip.
    e.delta = p - lastPos_;
    lastPos_ = p;
    if (dragged) e.dropTarget = dropTargetAt(p, dragged.get());
    each<DragHandler>(dragHandlers_, [&](DragHandler& h) { h.onDrag(e); });
    if (dragged) notifyDrag(DragNotice::Phase::Move, *dragged, e);
  }
}

void UiSystem::pointerUp(Vec2 p) {
  if (!down_) return;
  pointerMove(p);
  GameObject* hit = topHit(targets(), p);
  PointerEvent e = event(p, hit);
  const Handlers press = std::move(pressHandlers_);
  const Handlers drag = std::move(dragHandlers_);
  const bool wasDragging = dragging_;
  auto pressed = pressObject_.lock();
  auto dragged = dragObject_.lock();
  down_ = dragging_ = false;
  pressHandlers_.clear();
  dragHandlers_.clear();
  each<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerUp(e); });
  if (!wasDragging) {
    if (carryClick(p, hit)) return;
    GameObject* owner = nullptr;
    handlersFrom<PointerHandler>(hit, &owner);
    if (owner && owner == pressed.get())
      each<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerClick(e); });
    // A click on a drag piece picks it up: the way in for those who cannot drag.
    if (dragged && !drag.empty() && within(hit, dragged.get()) && !dragged->destroyed())
      pickUp(*dragged);
    return;
  }
  if (dragged) {
    e.dropTarget = dropTargetAt(p, dragged.get());
    if (e.dropTarget)
      each<DropHandler>(handlersFrom<DropHandler>(e.dropTarget),
                        [&](DropHandler& h) { h.onDrop(e, *dragged); });
  }
  each<DragHandler>(drag, [&](DragHandler& h) { h.onEndDrag(e); });
  if (dragged) notifyDrag(DragNotice::Phase::End, *dragged, e);
}

GameObject* UiSystem::dropTargetAt(Vec2 p, const GameObject* dragged) {
  for (GameObject* under : raycastAll(p)) {
    if (within(under, dragged)) continue;
    GameObject* owner = nullptr;
    handlersFrom<DropHandler>(under, &owner);
    return owner;
  }
  return nullptr;
}

void UiSystem::notifyDrag(DragNotice::Phase phase, GameObject& piece, const PointerEvent& e) {
  if (dragListeners_.empty()) return;
  const auto listeners = dragListeners_;  // a listener may remove itself
  for (auto& [id, listener] : listeners) listener({phase, piece, e});
}

int UiSystem::addDragListener(DragListener listener) {
  dragListeners_.emplace_back(++nextListener_, std::move(listener));
  return nextListener_;
}

void UiSystem::removeDragListener(int id) {
  std::erase_if(dragListeners_, [id](auto& l) { return l.first == id; });
}

GameObject* UiSystem::click(Vec2 p) {
  GameObject* hit = raycast(p);
  pointerDown(p);
  pointerUp(p);
  return hit;
}

}  // namespace eng::ui
