#include "ui/layout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

#include "core/engine.h"
#include "tween/tween_system.h"
#include "ui/canvas.h"
#include "ui/grid_layout.h"
#include "ui/rect_transform.h"
#include "ui/selectable.h"
#include "ui/ui_system.h"

namespace eng::ui {

Vec2 UiFrame::screen(Vec2 local) const { return Vec2(toScreen * Vec4(local, 0, 1)); }

void UiFrame::corners(const Rect& r, Vec2 out[4]) const {
  const Vec2 lo = r.min, hi = r.max();
  out[0] = screen({lo.x, hi.y});
  out[1] = screen({hi.x, hi.y});
  out[2] = screen({hi.x, lo.y});
  out[3] = screen({lo.x, lo.y});
}

std::optional<Vec2> UiFrame::toLocal(Vec2 p) const {
  // Only the plane's 2D affine part matters; invert that.
  const float a = toScreen[0][0], b = toScreen[0][1], c = toScreen[1][0], d = toScreen[1][1];
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-9f) return std::nullopt;
  const Vec2 q = p - Vec2(toScreen[3][0], toScreen[3][1]);
  return Vec2((d * q.x - c * q.y) / det, (-b * q.x + a * q.y) / det);
}

bool UiFrame::hit(Vec2 p) const {
  auto local = toLocal(p);
  return local && rect.contains(*local);
}

GameObject* canvasObjectOf(const GameObject& obj) {
  GameObject* found = nullptr;
  for (auto* o = const_cast<GameObject*>(&obj); o; o = o->parent())
    if (o->get<Canvas>()) found = o;
  return found;
}

UiFrame canvasFrame(GameObject& canvasObject, Vec2 window) {
  UiFrame f;
  const Canvas* c = canvasObject.get<Canvas>();
  f.canvas = c;
  const float s = c ? c->scaleFor(window) : 1.f;
  f.rect = c ? c->rectFor(window) : Rect{{0, 0}, window};
  f.toScreen = glm::scale(glm::translate(Mat4(1), Vec3(0, window.y, 0)), Vec3(s, -s, 1));
  f.pixelScale = s;
  if (auto* g = canvasObject.get<CanvasGroup>(); g && g->enabled()) {
    f.alpha = g->alpha;
    f.interactable = g->interactable;
    f.blocksRaycasts = g->blocksRaycasts;
  }
  return f;
}

namespace {
const GameObject* lifted = nullptr;
float liftScale = 1;

// Whether a tween is scaling obj right now (the running engine's tweens).
bool scaleIsPassing(const GameObject& obj) {
  Engine* e = Engine::currentPtr();
  const tween::TweenSystem* tweens = e ? tween::TweenSystem::of(*e) : nullptr;
  return tweens && tweens->scaling(&obj);
}
}  // namespace

void setLifted(const GameObject* obj, float scale) {
  lifted = obj;
  liftScale = scale;
}

UiFrame childFrame(const UiFrame& parent, GameObject& child, bool pressFeedback) {
  UiFrame f = parent;
  if (auto* rt = child.get<RectTransform>()) {
    rt->layout(parent.rect);
    f.rect = rt->rect();
  }
  Vec3 scale = child.localScale;
  if (pressFeedback) {
    float look = 1;
    if (auto* s = child.get<Selectable>()) look *= s->visualScale();
    if (&child == lifted) look *= liftScale;
    scale *= look;
    f.lookScale *= look;
    // A scale on its way somewhere (a pop-in) is a passing look as well: its labels are
    // drawn from the ones made at rest instead of anew at every size of the motion.
    if (child.localScale != Vec3(1, 1, 1) && std::abs(child.localScale.y) > 1e-3f &&
        scaleIsPassing(child))
      f.lookScale *= std::abs(child.localScale.y);
  }
  if (child.localRotation == Quat(1, 0, 0, 0) && scale == Vec3(1, 1, 1)) {
    // Most of the interface is only moved: the product with a translation, column by
    // column as the whole product adds them (the same floats), without two 4x4 products
    // an object every walk.
    const Mat4& p = parent.toScreen;
    const Vec3& t = child.localPosition;
    f.toScreen[3] = p[0] * t.x + p[1] * t.y + p[2] * t.z + p[3];
  } else {
    Mat4 m = glm::translate(Mat4(1), child.localPosition);
    m *= glm::mat4_cast(child.localRotation);
    m = glm::scale(m, scale);
    f.toScreen = parent.toScreen * m;
  }
  f.pixelScale = glm::length(Vec2(f.toScreen[1][0], f.toScreen[1][1]));
  if (auto* g = child.get<CanvasGroup>(); g && g->enabled()) {
    f.alpha *= g->alpha;
    f.interactable = f.interactable && g->interactable;
    f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts;
  }
  return f;
}

void arrangeChildren(GameObject& obj, const UiFrame& frame) {
  if (auto* g = obj.get<GridLayoutGroup>(); g && g->activeAndEnabled()) g->arrange(frame.rect);
}

std::optional<UiFrame> frameOf(const GameObject& obj, Vec2 window) {
  GameObject* canvas = canvasObjectOf(obj);
  if (!canvas) return std::nullopt;
  std::vector<GameObject*> chain;
  for (auto* o = const_cast<GameObject*>(&obj); o != canvas; o = o->parent()) chain.push_back(o);
  UiFrame f = canvasFrame(*canvas, window);
  GameObject* parent = canvas;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    arrangeChildren(*parent, f);
    f = childFrame(f, **it, false);
    parent = *it;
  }
  return f;
}

std::optional<UiFrame> frameOf(const GameObject& obj) { return frameOf(obj, currentWindowSize()); }

Vec2 currentWindowSize() {
  if (Engine* e = Engine::currentPtr())
    if (auto* ui = e->service<UiSystem>()) return ui->windowSize();
  return {1280, 720};
}

}  // namespace eng::ui
