/*
 * Keeps a scene's tree of shared objects beside a flat list of component pointers, and takes both
 * through one life: filled while not live, switched on by goLive, ended by teardown. Objects come
 * in through adopt, which wakes them itself once the scene is live; before that they wait for
 * goLive. Both go over the tree twice, awake first and enable second. The lookups walk the tree
 * depth first from the roots on each call and keep no index.
 */
#include "core/scene.h"

#include <algorithm>
#include <functional>

#include "core/component.h"

namespace eng {

Scene::~Scene() { teardown(); }

// The object is linked to its parent before activeInHierarchy is asked, so an active object put
// under an inactive parent is not woken. The obj parameter holds a share until the return, which
// keeps raw valid while callbacks run.
GameObject* Scene::adopt(std::shared_ptr<GameObject> obj, GameObject* parent) {
  GameObject* raw = obj.get();
  detail::touchHierarchy();
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(obj);
  } else {
    obj->parent_ = nullptr;
    insertRoot(obj);
  }
  raw->setSceneRecursive(this);
  if (live_ && raw->activeInHierarchy()) {
    // Wake the whole subtree first, so references between its components work in onEnable.
    std::function<void(GameObject*)> wake = [&](GameObject* o) {
      if (!o->activeSelf()) return;
      for (auto& c : o->components()) c->runAwake();
      for (auto& ch : o->children()) wake(ch.get());
    };
    std::function<void(GameObject*)> enable = [&](GameObject* o) {
      if (!o->activeSelf()) return;
      for (auto& c : o->components())
        if (c->enabled()) c->runEnable();
      for (auto& ch : o->children()) enable(ch.get());
    };
    wake(raw);
    enable(raw);
  }
  return raw;
}

GameObject* Scene::create(std::string name, GameObject* parent) {
  return adopt(std::make_shared<GameObject>(std::move(name)), parent);
}

namespace {
// Goes depth first. A name match whose rest leads nowhere does not end the search: for "A/B", an A
// without B is passed over and its children and later siblings are still tried. With activeOnly,
// an inactive object hides its whole subtree.
GameObject* findIn(const std::vector<std::shared_ptr<GameObject>>& list, std::string_view first,
                   std::string_view rest, bool activeOnly) {
  for (auto& o : list) {
    if (o->destroyed() || (activeOnly && !o->activeSelf())) continue;
    if (o->name() == first) {
      GameObject* hit = rest.empty() ? o.get() : o->child(rest);
      if (hit && (!activeOnly || hit->activeInHierarchy())) return hit;
    }
    if (auto* deeper = findIn(o->children(), first, rest, activeOnly)) return deeper;
  }
  return nullptr;
}
}  // namespace

// "A/B/C" splits into first "A" and rest "B/C". A trailing slash leaves rest empty, so "A/" finds
// A itself.
GameObject* Scene::find(std::string_view path) const {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return findIn(roots_, path, {}, true);
  return findIn(roots_, path.substr(0, slash), path.substr(slash + 1), true);
}

GameObject* Scene::findAny(std::string_view path) const {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return findIn(roots_, path, {}, false);
  return findIn(roots_, path.substr(0, slash), path.substr(slash + 1), false);
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::function<void(const std::vector<std::shared_ptr<GameObject>>&)> walk =
      [&](const std::vector<std::shared_ptr<GameObject>>& list) {
        for (auto& o : list) {
          if (!o->activeSelf() || o->destroyed()) continue;
          if (o->tag() == tag) out.push_back(o.get());
          walk(o->children());
        }
      };
  walk(roots_);
  return out;
}

// Inactive and destroyed objects count too, as long as they are still in the tree.
size_t Scene::objectCount() const {
  size_t n = 0;
  std::function<void(const std::vector<std::shared_ptr<GameObject>>&)> walk =
      [&](const std::vector<std::shared_ptr<GameObject>>& list) {
        for (auto& o : list) {
          ++n;
          walk(o->children());
        }
      };
  walk(roots_);
  return n;
}

// The slot is nulled and not erased, so the positions of the other components hold for a loop in
// progress; compact closes the gaps later.
void Scene::unregisterComponent(Component* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) {
    *it = nullptr;
    needsCompact_ = true;
  }
  if (auto f = std::find(fixedSteppers_.begin(), fixedSteppers_.end(), c);
      f != fixedSteppers_.end())
    *f = nullptr;
}

void Scene::compact() {
  if (!needsCompact_) return;
  std::erase(components_, nullptr);
  needsCompact_ = false;
}

void Scene::goLive() {
  if (live_) return;
  live_ = true;
  // The copy keeps the walk valid, and its roots alive, if an awake or enable adds or removes
  // roots. A root added meanwhile is woken by adopt, since live_ is already true.
  std::vector<std::shared_ptr<GameObject>> roots = roots_;
  std::function<void(GameObject*, bool)> walk = [&](GameObject* o, bool enable) {
    if (!o->activeSelf()) return;
    for (auto& c : o->components()) {
      if (!enable)
        c->runAwake();
      else if (c->enabled())
        c->runEnable();
    }
    for (auto& ch : o->children()) walk(ch.get(), enable);
  };
  for (auto& r : roots) walk(r.get(), false);
  for (auto& r : roots) walk(r.get(), true);
}

void Scene::teardown() {
  if (tornDown_) return;
  // Set before any callback runs, so a nested call, or the destructor after an explicit teardown,
  // returns at once.
  tornDown_ = true;
  fixedSteppers_.clear();  // no more steps; and nothing to search as components go
  // Disable everything first, then destroy, so onDestroy sees a quiet scene.
  const std::vector<Component*> list = components_;
  for (Component* c : list)
    if (c) c->runDisable();
  for (Component* c : list)
    if (c) c->runDestroy();
  live_ = false;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->markDestroyed();
    for (auto& ch : o->children()) mark(ch.get());
  };
  for (auto& r : roots_) mark(r.get());
  detail::touchHierarchy();
  components_.clear();
  // Objects with owners elsewhere outlive the scene, so their scene pointer is cleared before this
  // list lets go of them.
  auto dying = std::move(roots_);
  roots_.clear();
  for (auto& r : dying) r->setSceneRecursive(nullptr);
}

void Scene::detachRoot(GameObject* o) {
  detail::touchHierarchy();
  std::erase_if(roots_, [o](auto& r) { return r.get() == o; });
}

// An index out of range appends: with 3 roots, both -1 and 7 become 3.
void Scene::insertRoot(std::shared_ptr<GameObject> o, int index) {
  detail::touchHierarchy();
  if (index < 0 || index > int(roots_.size())) index = int(roots_.size());
  roots_.insert(roots_.begin() + index, std::move(o));
}

}  // namespace eng
