#pragma once
// A loaded scene: its root objects and the live components the engine drives.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object.h"

namespace eng {

class Component;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

  // Adds an object (with its subtree) under parent, or at the root. In a live
  // scene its active components are woken and enabled at once.
  GameObject* adopt(std::shared_ptr<GameObject> obj, GameObject* parent = nullptr);
  GameObject* create(std::string name, GameObject* parent = nullptr);

  // Active object by name or by a path "A/B/C" (the first element may be any
  // active object's name; the rest are children).
  GameObject* find(std::string_view path) const;
  // Same, including inactive objects.
  GameObject* findAny(std::string_view path) const;
  std::vector<GameObject*> findWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) r->collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* findFirst(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  size_t objectCount() const;

  bool live() const { return live_; }
  // True from the moment the scene starts going away (its components are being disabled).
  bool tornDown() const { return tornDown_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Component;
  friend class SceneManager;
  void registerComponent(Component* c) {
    components_.push_back(c);
    fixedSteppers_.push_back(c);
  }
  void unregisterComponent(Component* c);
  void compact();
  // Turns lifecycle on: awakes and enables every active component.
  void goLive();
  // Disables and destroys everything (scene replaced or engine closing).
  void teardown();
  void detachRoot(GameObject* o);
  void insertRoot(std::shared_ptr<GameObject> o, int index = -1);

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  bool tornDown_ = false;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // creation order; nulls are compacted
  // Components that may have a fixedUpdate: every new one, until its first step shows
  // it has none, so the steps do not walk every component.
  std::vector<Component*> fixedSteppers_;
  bool needsCompact_ = false;
};

}  // namespace eng
