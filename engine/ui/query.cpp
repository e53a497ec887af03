/*
 * Answers questions about where UI objects are and what they show, and clicks them. Positions come
 * from frameOf(), which lays out the chain from the canvas down on each call, so answers don't
 * wait for the next frame but cost a walk each. Moves go the other way, from window pixels into
 * the parent's space, where localPosition lives.
 */
#include "ui/query.h"

#include "core/log.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/graphic.h"
#include "ui/input_field.h"
#include "ui/layout.h"
#include "ui/text.h"
#include "ui/ui_system.h"

namespace eng::ui {

namespace {
ScreenRect boxOf(const UiFrame& f) {
  ScreenRect r;
  f.corners(f.rect, r.corners);
  r.min = r.max = r.corners[0];
  for (const Vec2& c : r.corners) {
    r.min = glm::min(r.min, c);
    r.max = glm::max(r.max, c);
  }
  return r;
}

// Strict comparisons: a box that only touches the window's edge is outside.
bool onWindow(const ScreenRect& r, Vec2 window) {
  return r.max.x > 0 && r.max.y > 0 && r.min.x < window.x && r.min.y < window.y;
}

// Whether obj (given its frame) or anything below it draws inside the window.
bool drawsSomething(const GameObject& obj, const UiFrame& f, Vec2 window) {
  // A child's alpha is multiplied by its parent's, so zero here hides everything below too.
  if (f.alpha <= 0) return false;
  for (auto* g : obj.getAll<Graphic>())
    if (g->activeAndEnabled() && g->visible(f.alpha) && onWindow(boxOf(f), window)) return true;
  // A layout group has to place the children before childFrame() reads where they are.
  arrangeChildren(const_cast<GameObject&>(obj), f);
  for (auto& ch : obj.children()) {
    if (!ch->activeSelf() || ch->destroyed()) continue;
    if (drawsSomething(*ch, childFrame(f, *ch, false), window)) return true;
  }
  return false;
}

bool canvasShown(const GameObject& obj) {
  GameObject* c = canvasObjectOf(obj);
  if (!c) return false;
  // Canvases inside a canvas draw as part of it; only the outermost one must be on.
  return c->get<Canvas>()->enabled();
}
}  // namespace

std::optional<ScreenRect> rectOnScreen(const GameObject& obj) {
  auto f = frameOf(obj);
  if (!f) return std::nullopt;
  return boxOf(*f);
}

Vec2 screenPoint(const GameObject& obj) {
  auto f = frameOf(obj);
  return f ? f->screen({0, 0}) : Vec2(0, 0);
}

Vec2 screenCenter(const GameObject& obj) {
  auto f = frameOf(obj);
  return f ? f->screen(f->rect.center()) : Vec2(0, 0);
}

std::optional<Vec2> screenToLocal(const GameObject& obj, Vec2 p) {
  auto f = frameOf(obj);
  if (!f) return std::nullopt;
  return f->toLocal(p);
}

void moveToScreenPoint(GameObject& obj, Vec2 p) {
  GameObject* parent = obj.parent();
  if (!parent) return;
  auto local = screenToLocal(*parent, p);
  if (!local) return;
  obj.localPosition.x = local->x;
  obj.localPosition.y = local->y;
}

void moveByScreenDelta(GameObject& obj, Vec2 delta) {
  GameObject* parent = obj.parent();
  if (!parent) return;
  auto f = frameOf(*parent);
  // Mapping two points and subtracting cancels the frame's offset. Under a scale of 2, a delta of
  // (10, 10) moves the object by (5, -5), since y flips.
  if (!f) return;
  auto from = f->toLocal({0, 0}), to = f->toLocal(delta);
  if (!from || !to) return;
  obj.localPosition.x += to->x - from->x;
  obj.localPosition.y += to->y - from->y;
}

bool isVisible(const GameObject& obj) {
  // drawsSomething() checks activity only below obj, so obj and its ancestors are checked here.
  if (!obj.activeInHierarchy() || obj.destroyed() || !canvasShown(obj)) return false;
  auto f = frameOf(obj);
  return f && drawsSomething(obj, *f, currentWindowSize());
}

std::string labelText(const GameObject& obj) {
  // A field answers with its own text even when that is empty, rather than with a Text below it.
  if (auto* field = obj.get<InputField>()) return field->text;
  if (auto* t = obj.get<Text>()) return t->text;
  if (auto* t = obj.getInChildren<Text>()) return t->text;
  return "";
}

bool isInteractable(const GameObject& obj) {
  if (!obj.activeInHierarchy()) return false;
  for (auto* s : obj.getAll<Selectable>())
    if (s->isInteractable()) return true;
  return false;
}

bool click(Engine& engine, GameObject& obj) {
  auto* ui = engine.service<UiSystem>();
  if (!ui) {
    log::error("ui click: no UiSystem in this engine");
    return false;
  }
  if (!obj.activeInHierarchy() || !frameOf(obj)) return false;
  GameObject* hit = ui->click(screenCenter(obj));
  // The hit may be a part inside obj, such as its label, so the walk goes up from it. On false,
  // the click may still have reached another object.
  for (GameObject* h = hit; h; h = h->parent())
    if (h == &obj) return true;
  return false;
}

GameObject* buttonWithLabel(Engine& engine, const std::string& text) {
  auto* ui = engine.service<UiSystem>();
  if (!ui) return nullptr;
  // The loop doesn't stop at a match: a later node replaces an earlier one, so the result is
  // top-most only while nodes() runs from back to front. isVisible() comes last in the test
  // because it lays out frames.
  GameObject* found = nullptr;
  for (auto& n : ui->nodes())
    if (n.object->get<Button>() && isInteractable(*n.object) && labelText(*n.object) == text &&
        isVisible(*n.object))
      found = n.object;
  return found;
}

}  // namespace eng::ui
