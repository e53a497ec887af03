#pragma once
// Scene objects: a named node with a tag, an active flag, a transform, children
// and components. Objects are owned by their parent (or their scene when at the root).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/handle.h"
#include "core/math.h"

namespace eng {

class Component;
class Scene;
class Engine;

// Counts every change to the shape of any hierarchy: an object or a component made,
// freed or marked destroyed, an object switched on or off, moved to another parent or
// among its siblings, a component added, removed, enabled or disabled. What is worked
// out from the shape alone (which objects a walk reaches, pointers to them) holds
// while the count is unchanged. The fields (transforms, looks) are not counted.
uint64_t hierarchyStamp();

namespace detail {
// Moves hierarchyStamp on; every change listed there calls it.
void touchHierarchy();

// A small number for a component's dynamic type, the same for every component of that
// type (1, 2, ...: 0 is "not yet asked"). Given once per type, under a lock.
uint32_t componentTypeNumber(const std::type_info& type);

// dynamic_cast<T*>(c), worked out once per dynamic type of c: a component of a given
// type keeps its T part (if any) at one fixed offset. A cast that fails compares type
// names up the whole hierarchy, and the UI walk asks for several types of every
// object every frame, so the offset is found by the component's type number in a
// table per T (an index, where a hash lookup cost the walk a tenth of its time).
template <class T, class C>
T* componentAs(C* c) {
  constexpr std::intptr_t kNotA = std::numeric_limits<std::intptr_t>::min();
  constexpr std::intptr_t kUnknown = std::numeric_limits<std::intptr_t>::max();
  thread_local std::vector<std::intptr_t> offsets;
  const uint32_t n = c->typeNumber();
  if (n >= offsets.size()) offsets.resize(n + 1, kUnknown);
  std::intptr_t& at = offsets[n];
  if (at == kUnknown) {
    T* t = dynamic_cast<T*>(c);
    at = t ? static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(t) -
                                        reinterpret_cast<std::uintptr_t>(c))
           : kNotA;
  }
  if (at == kNotA) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(c) +
                              static_cast<std::uintptr_t>(at));
}
}  // namespace detail

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name = "Object");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  // Active flag of this object, and whether it and all its parents are active.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Enables or disables the object; components of the subtree whose effective
  // state changes get onEnable/onDisable.
  void setActive(bool active);

  // Hierarchy. The parent owns its children; order among siblings is draw order.
  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under parent (nullptr: the scene root). keepWorld keeps the
  // world position, rotation and scale.
  void setParent(GameObject* parent, bool keepWorld = false);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();
  // Child by name, or a path of names separated by '/'; includes inactive children.
  GameObject* child(std::string_view path) const;
  GameObject* root();
  // "Root/Child/Leaf" for messages.
  std::string path() const;

  // Local transform.
  Vec3 localPosition{0, 0, 0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};
  Mat4 localMatrix() const;
  Mat4 worldMatrix() const;
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 lossyScale() const;
  Vec3 localEuler() const { return toEulerDegrees(localRotation); }
  void setLocalEuler(Vec3 degrees) { localRotation = eulerDegrees(degrees); }

  // Components.
  template <class T, class... Args>
  T* add(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  void attach(std::shared_ptr<Component> c);
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = detail::componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // First component of type T on this object or below, depth first.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* getInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  // Component by registered type name.
  Component* get(std::string_view typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  // True once destroy was asked for; the object goes at the end of the frame.
  bool destroyed() const { return destroyed_; }
  // Whether the object is in a running scene (lifecycle calls happen).
  bool live() const;
  std::weak_ptr<GameObject> weak() { return weak_from_this(); }

 private:
  friend class Scene;
  friend class Engine;
  template <class>
  friend class Handle;
  detail::SlotId handleSlot() const { return slot_; }
  // Destroyed from now on: handles to it and its components read null.
  void markDestroyed();
  void setSceneRecursive(Scene* s);
  void propagateActive(bool wasActive);

  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool destroyed_ = false;
  detail::SlotId slot_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace eng
