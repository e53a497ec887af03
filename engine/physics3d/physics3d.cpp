/*
 * Keeps the backend's bodies matched to the scene's objects and turns backend contacts into enter
 * and exit events. A change to an object takes its bodies out at once and queues the object; the
 * next fixed step rebuilds it before the world moves. Each body carries its key in entries_ as its
 * user value, so a contact leads back to an entry and from there to an object. touching_ holds the
 * pairs already announced, which keeps enters and exits matched when bodies leave between steps.
 */
#include "physics3d/physics3d.h"

#include <algorithm>
#include <cmath>

#include "core/object.h"
#include "core/scene.h"

namespace eng::physics3d {

// One body in the backend: an object's rigid body, its standing solid colliders, or
// one trigger collider.
struct Physics3D::Entry {
  enum class Role { Rigid, Standing, Trigger } role = Role::Standing;
  BodyId body = 0;
  std::weak_ptr<GameObject> object;
  std::weak_ptr<Component> owner;  // the RigidBody, or the trigger Collider
  // The pose on which object and backend last agreed; a difference from it means the object was
  // moved from outside the physics step.
  Vec3 lastPosition{0, 0, 0};
  Quat lastRotation{1, 0, 0, 0};
};

namespace {

bool moved(const GameObject& o, Vec3 lastP, Quat lastR) {
  constexpr float kEps = 1e-5f;
  const Vec3 p = o.position();
  const Quat r = o.rotation();
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. Equal rotations give 1; a quarter turn gives about 0.707 and counts as moved.
  return glm::length(p - lastP) > kEps || std::abs(std::abs(glm::dot(r, lastR)) - 1) > kEps;
}

// Objects moved by one RigidBody (it and its children without one of their own) form a
// group whose bodies never touch each other.
uint64_t groupOf(const GameObject& o) {
  const RigidBody* rb = o.getInParent<RigidBody>();
  // The component's address serves as the group number: nonzero, and unique while the component
  // lives.
  return rb ? reinterpret_cast<uintptr_t>(rb) : 0;
}

}  // namespace

Physics3D::Physics3D(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  // Hands over the starting gravity so that gravity() and the backend agree from the first step.
  backend_->setGravity(gravity_);
}

// Defined here because destroying entries_ needs the complete Entry type, which the header only
// declares.
Physics3D::~Physics3D() = default;

Physics3D& Physics3D::install(Engine& engine, std::unique_ptr<Backend> backend) {
  // On a repeated call the backend passed in is dropped and the running one stays.
  if (auto* existing = engine.service<Physics3D>()) return *existing;
  auto sys = std::make_shared<Physics3D>(backend ? std::move(backend) : makeBulletBackend());
  engine.addSystem(sys);
  return engine.provide(sys);
}

Physics3D* Physics3D::of(Engine& engine) { return engine.service<Physics3D>(); }

void Physics3D::setGravity(Vec3 g) {
  gravity_ = g;
  backend_->setGravity(g);
}

std::vector<GameObject*> Physics3D::touching(const GameObject& obj) const {
  std::vector<GameObject*> out;
  auto objectOf = [this](uint64_t key) -> GameObject* {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second->object.lock().get();
  };
  for (const auto& [p, trigger] : touching_) {
    GameObject* a = objectOf(p.first);
    GameObject* b = objectOf(p.second);
    GameObject* other = a == &obj ? b : b == &obj ? a : nullptr;
    // Two objects can share several touching pairs, one per body, but the other object is listed
    // once.
    if (other && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  }
  return out;
}

BodyId Physics3D::bodyOf(const RigidBody& rb) const {
  for (const auto& [key, e] : entries_)
    if (e->role == Entry::Role::Rigid && e->owner.lock().get() == &rb) return e->body;
  return 0;
}

void Physics3D::fixedUpdate(Engine&) {
  // A scene with no 3D bodies (every 2D screen) has nothing to step.
  if (entries_.empty() && dirty_.empty()) return;
  // New bodies and moved objects must reach the backend before it steps. Objects are written back
  // before the events go out, so handlers see the positions after the step.
  rebuildDirty();
  teleportMoved();
  backend_->step(Clock::fixedDt);
  writeBack();
  settle(backend_->takeContacts());
}

void Physics3D::sceneReplaced(Engine&) {
  dirty_.clear();
  // Cleared without deliver, so the old scene's objects get no exits.
  touching_.clear();
  for (auto& [key, e] : entries_) backend_->destroyBody(e->body);
  entries_.clear();
  // The result is thrown away on purpose: contacts still queued belong to bodies of the old scene.
  backend_->takeContacts();
}

// ---- components coming and going ----

void Physics3D::changed(GameObject& obj) {
  // Keys are gathered first because takeOut erases from entries_, which must not happen while this
  // loop walks it.
  std::vector<uint64_t> keys;
  for (const auto& [key, e] : entries_)
    if (e->object.lock().get() == &obj) keys.push_back(key);
  for (uint64_t k : keys) takeOut(k, true);
  dirty_.push_back(obj.weak_from_this());
}

void Physics3D::removed(Component& c) { changed(c.object()); }

void Physics3D::rebuildDirty() {
  // The list is swapped out first, so an object marked during the rebuild waits for the next step.
  const auto list = std::exchange(dirty_, {});
  for (auto& w : list)
    if (auto o = w.lock()) {
      bool built = false;
      // An object can be queued several times between steps; once it has an entry, the later
      // mentions are skipped.
      for (const auto& [key, e] : entries_) built = built || e->object.lock() == o;
      if (!built) build(*o);
    }
}

void Physics3D::build(GameObject& o) {
  if (o.destroyed() || !o.activeInHierarchy() || !o.scene()) return;
  RigidBody* rb = o.get<RigidBody>();
  // A RigidBody that is switched off counts as none, and the solid colliders then stand still as a
  // static body.
  if (rb && !rb->activeAndEnabled()) rb = nullptr;
  std::vector<Collider*> solid, triggers;
  for (Collider* c : o.getAll<Collider>())
    if (c->activeAndEnabled()) (c->trigger ? triggers : solid).push_back(c);
  // Mirrored objects have negative scale; shapes need sizes, so -2 becomes 2.
  const Vec3 scale = glm::abs(o.lossyScale());
  const uint64_t group = groupOf(o);
  auto add = [&](Entry::Role role, Component* owner, BodySpec spec) {
    auto e = std::make_unique<Entry>();
    e->role = role;
    e->object = o.weak_from_this();
    e->owner = owner ? owner->weak_from_this() : std::weak_ptr<Component>();
    // Entry and spec get the same pose, so teleportMoved does not take a fresh body for a moved
    // one.
    e->lastPosition = spec.position = o.position();
    e->lastRotation = spec.rotation = o.rotation();
    spec.group = group;
    spec.user = ++lastKey_;
    e->body = backend_->createBody(spec);
    entries_[spec.user] = std::move(e);
  };
  // A RigidBody without solid colliders still gets a body, so it can move.
  if (rb || !solid.empty()) {
    BodySpec spec;
    spec.kind = !rb ? BodyKind::Static : rb->kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    for (Collider* c : solid) spec.shapes.push_back(c->shape(scale));
    if (!solid.empty()) {
      // The solid colliders share one body, so the first one's friction and bounciness apply to
      // all of them.
      spec.friction = solid.front()->friction;
      spec.bounciness = solid.front()->bounciness;
    }
    if (rb) {
      spec.mass = rb->mass;
      spec.gravity = rb->useGravity;
      spec.freezeRotation = rb->freezeRotation;
      spec.drag = rb->drag;
      spec.velocity = rb->pendingVelocity_;
    }
    add(rb ? Entry::Role::Rigid : Entry::Role::Standing, rb, std::move(spec));
    // The spin is set once the body exists; lastKey_ is still the key that add just gave it.
    if (rb && glm::length(rb->pendingAngular_) > 0)
      backend_->setAngularVelocity(entries_[lastKey_]->body, rb->pendingAngular_);
  }
  for (Collider* c : triggers) {
    BodySpec spec;
    // A trigger gets no velocity here; teleportMoved carries it along with its object.
    spec.kind = BodyKind::Kinematic;
    spec.trigger = true;
    spec.gravity = false;
    spec.shapes.push_back(c->shape(scale));
    add(Entry::Role::Trigger, c, std::move(spec));
  }
}

void Physics3D::takeOut(uint64_t key, bool announce) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  std::vector<std::pair<Pair, bool>> ended;
  // Pairs leave touching_ before any exit is delivered, so a handler that asks touching() no
  // longer finds them.
  for (auto p = touching_.begin(); p != touching_.end();) {
    if (p->first.first == key || p->first.second == key) {
      ended.push_back(*p);
      p = touching_.erase(p);
    } else {
      ++p;
    }
  }
  // Exits go out while the entry (and so its object) can still be named.
  if (announce)
    for (const auto& [p, trigger] : ended) deliver(p, trigger, false, {});
  backend_->destroyBody(it->second->body);
  entries_.erase(key);
}

// ---- the step ----

void Physics3D::teleportMoved() {
  for (auto& [key, e] : entries_) {
    auto o = e->object.lock();
    if (!o || !moved(*o, e->lastPosition, e->lastRotation)) continue;
    e->lastPosition = o->position();
    e->lastRotation = o->rotation();
    backend_->setTransform(e->body, e->lastPosition, e->lastRotation);
  }
}

void Physics3D::writeBack() {
  for (auto& [key, e] : entries_) {
    // Standing and trigger bodies follow their objects, so only rigid ones write a pose back.
    if (e->role != Entry::Role::Rigid) continue;
    auto o = e->object.lock();
    if (!o) continue;
    const Vec3 p = backend_->position(e->body);
    const Quat r = backend_->rotation(e->body);
    if (glm::length(p - e->lastPosition) > 0) o->setPosition(p);
    if (r != e->lastRotation) o->setRotation(r);
    // Read back from the object instead of keeping p and r, so rounding in the object's transform
    // is not taken for a move at the next step.
    e->lastPosition = o->position();
    e->lastRotation = o->rotation();
  }
}

void Physics3D::settle(std::vector<Contact> contacts) {
  for (const Contact& c : contacts) {
    // Either entry may be gone by now, for example because a handler earlier in this loop switched
    // its collider off.
    if (!entries_.contains(c.a) || !entries_.contains(c.b)) continue;
    // Contacts may name the two in either order; keys 7 and 3 become (3, 7), the form touching_
    // uses.
    const Pair p = std::minmax(c.a, c.b);
    if (c.begin) {
      // A begin for a known pair inserts nothing, and an end for a pair takeOut has already ended
      // erases nothing, so neither is announced twice.
      if (touching_.emplace(p, c.trigger).second) deliver(p, c.trigger, true, c.point);
    } else if (touching_.erase(p)) {
      deliver(p, c.trigger, false, c.point);
    }
  }
}

// ---- events ----

namespace {

void deliverTo(GameObject* self, GameObject* other, bool trigger, bool begin, Vec3 point,
               Vec3 relative) {
  if (self->destroyed() || !self->scene() || self->scene()->tornDown()) return;
  for (GameObject* o = self; o; o = o->parent()) {
    // Weak pointers, because a handler may remove components, its own included, while the event
    // goes round.
    std::vector<std::weak_ptr<Component>> handlers;
    for (auto& c : o->components())
      if (dynamic_cast<ContactHandler3D*>(c.get())) handlers.push_back(c);
    if (handlers.empty()) continue;
    for (auto& w : handlers) {
      auto c = w.lock();
      // Checked just before the call, since an earlier handler may have switched this one off.
      if (!c || !c->activeAndEnabled()) continue;
      auto* h = dynamic_cast<ContactHandler3D*>(c.get());
      if (trigger) {
        const TriggerEvent3D e{self, other, other->tag()};
        begin ? h->onTriggerEnter3D(e) : h->onTriggerExit3D(e);
      } else {
        const CollisionEvent3D e{self, other, other->tag(), point, relative};
        begin ? h->onCollisionEnter3D(e) : h->onCollisionExit3D(e);
      }
    }
    // The nearest object with handlers ends the climb, even when all of them are switched off.
    return;
  }
}

}  // namespace

void Physics3D::deliver(const Pair& p, bool trigger, bool begin, Vec3 point) {
  auto a = entries_.find(p.first);
  auto b = entries_.find(p.second);
  if (a == entries_.end() || b == entries_.end()) return;
  // Held for both calls, so a handler that lets go of either object cannot free it before the
  // second side is told.
  const auto oa = a->second->object.lock();
  const auto ob = b->second->object.lock();
  if (!oa || !ob) return;
  // Read before any handler runs, so both sides get the same speeds. With va (10, 0, 0) and vb
  // zero, a is told (-10, 0, 0) and b (10, 0, 0).
  const Vec3 va = backend_->velocity(a->second->body), vb = backend_->velocity(b->second->body);
  deliverTo(oa.get(), ob.get(), trigger, begin, point, vb - va);
  deliverTo(ob.get(), oa.get(), trigger, begin, point, va - vb);
}

}  // namespace eng::physics3d
