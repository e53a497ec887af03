#pragma once
// Inside the UI system: finding the components that handle an event and calling
// them safely, whatever a handler destroys or switches off on the way.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/object.h"
#include "ui/graphic.h"

namespace eng::ui::detail {

using Handlers = std::vector<std::weak_ptr<Component>>;

// The handlers of type H on the nearest object, from hit up, that has any.
template <class H>
Handlers handlersFrom(GameObject* hit, GameObject** owner = nullptr) {
  for (GameObject* o = hit; o; o = o->parent()) {
    Handlers out;
    for (auto& c : o->components())
      if (c->activeAndEnabled() && eng::detail::componentAs<H>(c.get())) out.push_back(c);
    if (!out.empty()) {
      if (owner) *owner = o;
      return out;
    }
  }
  if (owner) *owner = nullptr;
  return {};
}

// Whether obj itself has an enabled component of type H.
template <class H>
bool has(const GameObject& obj) {
  for (auto& c : obj.components())
    if (c->activeAndEnabled() && eng::detail::componentAs<H>(c.get())) return true;
  return false;
}

// Calls f on every handler still alive, active and enabled.
template <class H, class F>
void each(const Handlers& list, F f) {
  for (auto& w : list) {
    auto c = w.lock();
    if (!c || !c->activeAndEnabled() || c->object().destroyed()) continue;
    if (auto* h = eng::detail::componentAs<H>(c.get())) f(*h);
  }
}

inline bool contains(const Handlers& list, const Component* c) {
  return std::any_of(list.begin(), list.end(),
                     [c](const std::weak_ptr<Component>& w) { return w.lock().get() == c; });
}

inline bool isRaycastTarget(const GameObject& o) {
  for (auto* g : o.getAll<Graphic>())
    if (g->raycastTarget && g->activeAndEnabled()) return true;
  return false;
}

inline bool within(const GameObject* o, const GameObject* root) {
  if (!root) return false;
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace eng::ui::detail
