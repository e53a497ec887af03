#pragma once
// Components: behaviour attached to a scene object. The engine calls, in order:
// awake (once, when first active), onEnable, onStart (once, before the first
// update), update and lateUpdate every frame, onDisable, onDestroy. fixedUpdate runs
// at each fixed step (see core/clock.h), before the frame's update and before physics
// takes the step.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/object.h"
#include "core/reflect.h"
#include "core/routine.h"

namespace eng {

class Engine;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& object() const { return *object_; }
  GameObject* objectPtr() const { return object_; }
  Engine& engine() const;

  // The component's own switch; it runs only when enabled and its object active.
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool activeAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

  // Editor-set fields, for scene files.
  virtual void reflect(Reflector&) {}

  // The number of this component's dynamic type (see detail::componentTypeNumber).
  uint32_t typeNumber() const {
    if (!typeNumber_) typeNumber_ = detail::componentTypeNumber(typeid(*this));
    return typeNumber_;
  }

  // Registered type name ("" when not registered).
  const std::string& typeName() const;

  // Starts a routine owned by this component: it runs at once up to its first
  // wait, and is stopped when the component is destroyed.
  RoutineHandle startRoutine(Routine r);
  void stopRoutine(RoutineHandle h);
  void stopAllRoutines();

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // Most components have no fixedUpdate: this one marks them, so the steps skip them.
  virtual void fixedUpdate(float /*dt*/) { noFixedUpdate_ = true; }
  // Every frame while active. The base versions do nothing and note it, so a screen
  // whose components don't override them can sleep until input or the next timer
  // (an override counts as moving every frame; it need not call these).
  virtual void update(float /*dt*/) { updates_ = false; }
  virtual void lateUpdate(float /*dt*/) { lateUpdates_ = false; }
  // True when the frame hooks only react to input or to the window's size, which wake
  // a frame themselves: such a component doesn't keep a still screen drawing.
  virtual bool updatesOnlyOnInput() const { return false; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  template <class>
  friend class Handle;
  detail::SlotId handleSlot() const { return slot_; }
  // Called by the engine; keep the state machine in one place.
  void runAwake();
  void runEnable();
  void runDisable();
  void runStart();
  void runDestroy();

  GameObject* object_ = nullptr;
  detail::SlotId slot_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // onEnable called without a matching onDisable
  bool destroyedCalled_ = false;
  bool noFixedUpdate_ = false;
  bool updates_ = true, lateUpdates_ = true;  // until the base versions say otherwise
  mutable uint32_t typeNumber_ = 0;
};

template <class C>
  requires std::is_base_of_v<Component, C>
void field(Reflector& r, const char* n, Handle<C>& v) {
  r.visitComponent(n, typeid(C), [&v](GameObject* o) {
    C* c = o ? o->template get<C>() : nullptr;
    v = c;
    return o == nullptr || c != nullptr;
  });
}

}  // namespace eng
