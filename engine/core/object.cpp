/*
 * Edits the tree of scene objects and keeps ownership, scene registration, handles and lifecycle
 * calls in step with it. A change of shape first moves a global counter on, then edits the links,
 * and then runs awake, enable or disable calls where they are due in a running scene. Parents own
 * children through shared pointers, while children point back with raw ones. World transforms are
 * not cached: each query walks up the parents.
 */
#include "core/object.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "core/component.h"
#include "core/registry.h"
#include "core/scene.h"

namespace eng {

namespace {
std::atomic<uint64_t> stamp{1};
}  // namespace

uint64_t hierarchyStamp() { return stamp.load(std::memory_order_relaxed); }
void detail::touchHierarchy() { stamp.fetch_add(1, std::memory_order_relaxed); }

// The size is read before the insert, so the first type gets 1 and the second 2. A known type
// keeps its number because try_emplace leaves an existing entry alone.
uint32_t detail::componentTypeNumber(const std::type_info& type) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, uint32_t> numbers;
  std::lock_guard hold(lock);
  return numbers.try_emplace(type, static_cast<uint32_t>(numbers.size() + 1)).first->second;
}

GameObject::GameObject(std::string name)
    : name_(std::move(name)), slot_(detail::slots().acquire(this)) {
  detail::touchHierarchy();
}

GameObject::~GameObject() {
  detail::touchHierarchy();
  detail::slots().release(slot_);
  // Components are shared and may outlive the object, so their back pointer is cleared.
  for (auto& c : components_) c->object_ = nullptr;
}

// Children are not marked here. live() turns false, so later active changes run no lifecycle calls
// on this object.
void GameObject::markDestroyed() {
  detail::touchHierarchy();
  destroyed_ = true;
  detail::slots().release(slot_);
  for (auto& c : components_) detail::slots().release(c->slot_);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

bool GameObject::live() const { return scene_ && scene_->live() && !destroyed_; }

// wasActive is the effective state before the change, so callers must read it before they edit
// anything. It holds for the whole recursion: a child whose own flag is on had the same effective
// state as its parent.
void GameObject::propagateActive(bool wasActive) {
  const bool now = activeInHierarchy();
  if (now == wasActive || !live()) return;
  for (auto& c : components_) {
    if (now) {
      c->runAwake();
      if (c->enabled_) c->runEnable();
    } else {
      c->runDisable();
    }
  }
  for (auto& ch : children_) {
    // A child that is inactive itself does not change.
    if (ch->active_) ch->propagateActive(wasActive);
  }
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  detail::touchHierarchy();
  const bool was = activeInHierarchy();
  active_ = active;
  propagateActive(was);
}

void GameObject::setSceneRecursive(Scene* s) {
  if (scene_ == s) {
    // Descendants are still visited, so one that belongs to another scene is moved too.
    for (auto& ch : children_) ch->setSceneRecursive(s);
    return;
  }
  if (scene_)
    for (auto& c : components_) scene_->unregisterComponent(c.get());
  scene_ = s;
  if (s)
    for (auto& c : components_) s->registerComponent(c.get());
  for (auto& ch : children_) ch->setSceneRecursive(s);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  detail::touchHierarchy();
  // World matrix and active state must be read while the old parent is still linked.
  const Mat4 world = worldMatrix();
  const bool was = activeInHierarchy();
  // The erase below can drop the last owning pointer; self keeps the object alive until it is
  // linked again.
  auto self = shared_from_this();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  } else if (scene_) {
    scene_->detachRoot(this);
  }
  Scene* target = parent ? parent->scene_ : scene_;
  parent_ = parent;
  if (parent)
    parent->children_.push_back(self);
  else if (target)
    target->insertRoot(self);
  if (target != scene_) setSceneRecursive(target);
  if (keepWorld) {
    // With an unrotated, unscaled parent at x = 10, an object at world x = 12 gets local x = 2.
    const Mat4 local = parent ? glm::inverse(parent->worldMatrix()) * world : world;
    Vec3 skew;
    Vec4 persp;
    glm::decompose(local, localScale, localRotation, localPosition, skew, persp);
  }
  propagateActive(was);
}

int GameObject::siblingIndex() const {
  // Without a parent or scene, the object's own children are searched; it is not among them, so
  // the result is 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots() : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return 0;
}

void GameObject::setSiblingIndex(int index) {
  detail::touchHierarchy();
  auto self = shared_from_this();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    // The index counts the siblings left after the removal: in A, B, C, moving A to 1 gives B, A,
    // C.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, self);
  } else if (scene_) {
    scene_->detachRoot(this);
    scene_->insertRoot(self, index);
  }
}

void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }
void GameObject::setAsFirstSibling() { setSiblingIndex(0); }

// Each step takes the first match not marked destroyed and does not go back to try a later sibling
// of the same name. An empty path returns this object, and "A/" finds the same child as "A".
GameObject* GameObject::child(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : o->children_)
      if (ch->name_ == part && !ch->destroyed_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(o);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Mat4 GameObject::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 GameObject::worldMatrix() const {
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 GameObject::position() const {
  // The w of 1 lets the parent's translation apply: under an unrotated root at x = 10 with scale
  // 2, local x = 3 gives 16.
  return parent_ ? Vec3(parent_->worldMatrix() * Vec4(localPosition, 1)) : localPosition;
}

void GameObject::setPosition(Vec3 world) {
  localPosition = parent_ ? Vec3(glm::inverse(parent_->worldMatrix()) * Vec4(world, 1)) : world;
}

Quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void GameObject::setRotation(Quat world) {
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

// Multiplies axis by axis and ignores rotation, so the skew of a rotated child under an unevenly
// scaled parent does not show.
Vec3 GameObject::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void GameObject::attach(std::shared_ptr<Component> c) {
  detail::touchHierarchy();
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_) scene_->registerComponent(raw);
  if (live() && activeInHierarchy()) {
    raw->runAwake();
    if (raw->enabled_) raw->runEnable();
  }
}

// Matches the exact dynamic type, unlike the template get, which also accepts types derived from
// T.
Component* GameObject::get(std::string_view typeName) const {
  const ComponentType* t = ComponentRegistry::instance().find(typeName);
  if (!t) return nullptr;
  for (auto& c : components_)
    if (std::type_index(typeid(*c)) == t->type) return c.get();
  return nullptr;
}

}  // namespace eng
