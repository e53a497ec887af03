/*
 * Takes a component through its life, with flags that keep repeated calls from running a hook
 * twice. Awake and start happen once, enable and disable alternate, and destroy shuts the other
 * steps off. Routines are started with the component as owner, which is how destruction finds
 * them.
 */
#include "core/component.h"

#include "core/engine.h"
#include "core/registry.h"

namespace eng {

Component::Component() : slot_(detail::slots().acquire(this)) { detail::touchHierarchy(); }

Component::~Component() {
  detail::touchHierarchy();
  detail::slots().release(slot_);
}

Engine& Component::engine() const { return Engine::current(); }

const std::string& Component::typeName() const {
  return ComponentRegistry::instance().nameOf(typeid(*this));
}

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  detail::touchHierarchy();
  enabled_ = e;
  // On an inactive object only the switch changes; no hook runs here.
  if (!object_ || !object_->live() || !object_->activeInHierarchy()) return;
  if (e) {
    runAwake();
    runEnable();
  } else {
    runDisable();
  }
}

void Component::runAwake() {
  if (awoken_ || destroyedCalled_) return;
  awoken_ = true;
  awake();
}

void Component::runEnable() {
  if (enableCalled_ || destroyedCalled_) return;
  enableCalled_ = true;
  onEnable();
}

void Component::runDisable() {
  if (!enableCalled_) return;
  enableCalled_ = false;
  onDisable();
}

void Component::runStart() {
  if (started_ || destroyedCalled_) return;
  started_ = true;
  onStart();
}

void Component::runDestroy() {
  if (destroyedCalled_) return;
  // Runs before the destroyed flag is set, so startRoutine() still accepts a routine from
  // onDisable; it is stopped below with the rest.
  runDisable();
  destroyedCalled_ = true;
  detail::slots().release(slot_);
  Engine* e = Engine::currentPtr();
  if (e) e->routines().stopOwnedBy(this);
  // A component that never awoke gets no onDestroy.
  if (awoken_) onDestroy();
  if (e) e->routines().stopOwnedBy(this);  // routines onDestroy may have started
}

RoutineHandle Component::startRoutine(Routine r) {
  if (destroyedCalled_) return {};
  return engine().routines().start(this, std::move(r));
}

void Component::stopRoutine(RoutineHandle h) { engine().routines().stop(h); }

void Component::stopAllRoutines() { engine().routines().stopOwnedBy(this); }

}  // namespace eng
