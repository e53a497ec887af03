/*
 * Keeps scene objects and the simulation in step and turns sensor contacts into trigger events.
 * Components queue themselves in pending_; each fixed step places them, teleports what code has
 * moved, steps the backend, writes positions back and then delivers events. Every placed shape has
 * a key that travels through the backend as its user value, and pairs_ holds the keys of shapes
 * now overlapping. Handlers run in the middle of this work and may add or remove components, so
 * lists are copied and held weakly where they can be reached.
 */
#include "physics2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "core/object.h"
#include "core/scene.h"

namespace eng::physics2d {

namespace {

// The turn about z in radians, from -pi to pi. For w = z = 0.7071 and x = y = 0 it is atan2(1, 0),
// a quarter turn.
float zAngle(const Quat& q) {
  return std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
}

Vec2 xy(const Vec3& v) { return {v.x, v.y}; }

// A change in z alone does not count, as the 2D world has no depth.
bool moved(const Vec3& now, const Vec3& last, float angleNow, float angleLast) {
  constexpr float kEps = 1e-3f;  // pixels, radians: below layout's rounding
  return std::abs(now.x - last.x) > kEps || std::abs(now.y - last.y) > kEps ||
         std::abs(angleNow - angleLast) > kEps;
}

}  // namespace

Physics2D::Physics2D(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  backend_->setGravity(gravity_);
}

Physics2D::~Physics2D() = default;

Physics2D& Physics2D::install(Engine& engine, std::unique_ptr<Backend> backend) {
  // A backend passed to a repeated call is dropped; the first one stays.
  if (auto* existing = engine.service<Physics2D>()) return *existing;
  auto sys = std::make_shared<Physics2D>(backend ? std::move(backend) : makeBox2DBackend());
  engine.addSystem(sys);
  return engine.provide(sys);
}

Physics2D* Physics2D::of(Engine& engine) { return engine.service<Physics2D>(); }

void Physics2D::setGravity(Vec2 g) {
  gravity_ = g;
  backend_->setGravity(g);
}

// Pairs are between shapes, so two objects with several shapes can share more than one; each
// object is still listed once. The pointers returned do not keep their objects alive.
std::vector<GameObject*> Physics2D::overlapping(const GameObject& obj) const {
  std::vector<GameObject*> out;
  auto objectOf = [this](uint64_t key) -> GameObject* {
    auto it = shapes_.find(key);
    return it == shapes_.end() ? nullptr : it->second.object.lock().get();
  };
  for (const Pair& p : pairs_) {
    GameObject* a = objectOf(p.first);
    GameObject* b = objectOf(p.second);
    GameObject* other = a == &obj ? b : b == &obj ? a : nullptr;
    if (other && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  }
  return out;
}

void Physics2D::fixedUpdate(Engine&) {
  placePending();
  teleportMoved();
  // Copied after placing, which may itself end pairs, and before the step: a pair that begins in
  // this step gets its enter now and its first stay in the next.
  const std::vector<Pair> before(pairs_.begin(), pairs_.end());
  backend_->step(Clock::fixedDt);
  // Before the events, so that handlers see objects where the step has put them.
  writeBack();
  settleContacts(&before);
}

void Physics2D::sceneReplaced(Engine&) {
  // The old scene's components have taken themselves out; drop anything left over.
  pending_.clear();
  pairs_.clear();
  std::erase_if(bodies_, [](const auto& w) { return w.expired(); });
  // Taken and thrown away, so that contacts of the old scene raise no events in the new one.
  backend_->takeContacts();
}

// ---- components coming and going ----

void Physics2D::add(Body2D& b) { pending_.push_back(b.weak_from_this()); }
void Physics2D::add(Shape2D& s) { pending_.push_back(s.weak_from_this()); }

void Physics2D::remove(Shape2D& s) { takeOut(s); }

void Physics2D::remove(Body2D& b) {
  // A body still waiting in pending_ has nothing to undo; placeBody skips it there while it is
  // disabled.
  if (!b.id_) return;
  // Its shapes leave with it; those still on stand alone from the next step.
  const auto components = b.object().components();  // exits may run handlers
  for (auto& c : components)
    if (auto* s = dynamic_cast<Shape2D*>(c.get()); s && s->key_ && s->body_ == b.id_) {
      takeOut(*s);
      pending_.push_back(s->weak_from_this());
    }
  backend_->destroyBody(b.id_);
  b.id_ = 0;
  std::erase_if(bodies_, [&b](const auto& w) { return w.expired() || w.lock().get() == &b; });
}

void Physics2D::bodyChanged(Body2D&) { settleContacts(nullptr); }

void Physics2D::placePending() {
  // Emptied first, because placing can send exits whose handlers enable more components; those
  // wait for the next step.
  const auto list = std::exchange(pending_, {});
  // Bodies first, so that shapes find theirs.
  for (auto& w : list)
    if (auto c = w.lock())
      if (auto* b = dynamic_cast<Body2D*>(c.get())) placeBody(*b);
  for (auto& w : list)
    if (auto c = w.lock())
      if (auto* s = dynamic_cast<Shape2D*>(c.get())) placeShape(*s);
}

void Physics2D::placeBody(Body2D& b) {
  // A component switched off and on again between steps is queued twice; the id lets only the
  // first entry create a body.
  if (b.id_ || !b.activeAndEnabled() || b.object().destroyed()) return;
  GameObject& o = b.object();
  BodySpec spec;
  spec.kind = b.kind();
  spec.position = toMetres(xy(o.position()));
  spec.angle = zAngle(o.rotation());
  spec.velocity = toMetres(b.pendingVelocity_);
  spec.gravityScale = b.gravityScale;
  spec.fixedRotation = b.freezeRotation;
  spec.enabled = b.simulated;
  b.id_ = backend_->createBody(spec);
  b.lastPosition_ = o.position();
  b.lastAngle_ = spec.angle;
  bodies_.push_back(b.weak_from_this());
  // Shapes that stood alone until now move onto the body.
  const auto components = o.components();
  for (auto& c : components)
    if (auto* s = dynamic_cast<Shape2D*>(c.get()); s && s->key_ && s->ownBody_) {
      takeOut(*s);
      placeShape(*s);
    }
}

void Physics2D::placeShape(Shape2D& s) {
  if (s.key_ || !s.activeAndEnabled() || s.object().destroyed()) return;
  GameObject& o = s.object();
  Body2D* body = o.get<Body2D>();
  if (body && body->activeAndEnabled()) {
    // Returns at once if the body is already placed.
    placeBody(*body);
    s.body_ = body->id_;
    s.ownBody_ = false;
  } else {
    // A standing trigger is a weightless dynamic body that never sleeps, so that it
    // sees standing shapes too; a standing solid shape is a static body.
    BodySpec spec;
    spec.kind = s.trigger ? BodyKind::Dynamic : BodyKind::Static;
    spec.position = toMetres(xy(o.position()));
    spec.angle = zAngle(o.rotation());
    spec.gravityScale = 0;
    spec.fixedRotation = true;
    spec.canSleep = false;
    s.body_ = backend_->createBody(spec);
    s.ownBody_ = true;
    s.lastPosition_ = o.position();
    s.lastAngle_ = spec.angle;
  }
  const Vec3 scale = o.lossyScale();
  ShapeSpec spec = s.spec({std::abs(scale.x), std::abs(scale.y)});
  // Keys start at 1, so 0 means the shape is not in the world.
  s.key_ = ++lastKey_;
  spec.user = s.key_;
  s.shape_ = backend_->createShape(s.body_, spec);
  shapes_[s.key_] = {s.weak_from_this(), o.weak_from_this()};
}

void Physics2D::takeOut(Shape2D& s) {
  if (!s.key_) return;
  backend_->destroyShape(s.shape_);
  if (s.ownBody_) backend_->destroyBody(s.body_);
  settleContacts(nullptr);  // its overlaps end now, while both objects are still there
  // Only after the exits are sent: deliver looks up both shapes here and would drop the event if
  // one were gone.
  shapes_.erase(s.key_);
  s.key_ = 0;
  s.shape_ = 0;
  s.body_ = 0;
  s.ownBody_ = false;
}

// ---- the step ----

void Physics2D::teleportMoved() {
  auto follow = [this](GameObject& o, BodyId id, Vec3& last, float& lastAngle) {
    const Vec3 p = o.position();
    const float a = zAngle(o.rotation());
    // last stays as it was for a tiny move, so slow drift adds up: from 0, moves of 0.0004 pixels
    // a step pass the limit at the third, 0.0012.
    if (!moved(p, last, a, lastAngle)) return;
    backend_->setTransform(id, toMetres(xy(p)), a);
    last = p;
    lastAngle = a;
  };
  for (auto& w : bodies_)
    if (auto c = w.lock()) {
      auto& b = static_cast<Body2D&>(*c);
      if (b.id_) follow(b.object(), b.id_, b.lastPosition_, b.lastAngle_);
    }
  for (auto& [key, live] : shapes_)
    if (auto c = live.shape.lock()) {
      auto& s = static_cast<Shape2D&>(*c);
      if (s.ownBody_) follow(s.object(), s.body_, s.lastPosition_, s.lastAngle_);
    }
}

void Physics2D::writeBack() {
  for (auto& w : bodies_) {
    auto c = w.lock();
    if (!c) continue;
    auto& b = static_cast<Body2D&>(*c);
    // A body that is not simulated leaves its object alone, though teleportMoved still takes the
    // body along.
    if (!b.id_ || !b.simulated) continue;
    GameObject& o = b.object();
    const Vec2 p = toPixels(backend_->position(b.id_));
    o.setPosition({p.x, p.y, o.position().z});
    const float a = backend_->angle(b.id_);
    // An unchanged angle leaves the object's rotation untouched; a changed one replaces it whole,
    // including any tilt about x or y.
    if (!b.freezeRotation && a != b.lastAngle_) o.setRotation(glm::angleAxis(a, Vec3(0, 0, 1)));
    // Remembered as the object reports it, so that teleportMoved does not take physics' own move
    // for one made by code.
    b.lastPosition_ = o.position();
    b.lastAngle_ = a;
  }
}

// Brings pairs_ up to date first and delivers afterwards, so handlers see the final overlaps. A
// null `before` means no step was taken, and no stays are sent.
void Physics2D::settleContacts(const std::vector<Pair>* before) {
  std::vector<std::pair<Pair, Phase>> events;
  std::set<Pair> ended;
  for (const Contact& c : backend_->takeContacts()) {
    if (!c.sensor) continue;
    // Smaller key first, so that contacts (7, 3) and (3, 7) are the same pair.
    const Pair p = std::minmax(c.a, c.b);
    if (c.begin) {
      // Only a real change makes an event: a repeated begin, or an end for a pair not held, is
      // passed over.
      if (pairs_.insert(p).second) events.push_back({p, Phase::Enter});
    } else if (pairs_.erase(p)) {
      events.push_back({p, Phase::Exit});
      ended.insert(p);
    }
  }
  // A pair that ended and began again within the step has had its exit and enter, so it gets no
  // stay.
  if (before)
    for (const Pair& p : *before)
      if (pairs_.contains(p) && !ended.contains(p)) events.push_back({p, Phase::Stay});
  for (const auto& [p, phase] : events) deliver(p, phase);
}

// ---- events ----

void Physics2D::deliver(const Pair& p, Phase phase) {
  // A handler may have ended the overlap or taken a shape out meanwhile.
  if (phase != Phase::Exit && !pairs_.contains(p)) return;
  auto a = shapes_.find(p.first);
  auto b = shapes_.find(p.second);
  if (a == shapes_.end() || b == shapes_.end()) return;
  const auto oa = a->second.object.lock();
  const auto ob = b->second.object.lock();
  if (!oa || !ob) return;
  deliverTo(oa.get(), ob.get(), phase);
  deliverTo(ob.get(), oa.get(), phase);
}

void Physics2D::deliverTo(GameObject* self, GameObject* other, Phase phase) {
  if (self->destroyed() || !self->scene() || self->scene()->tornDown()) return;
  // The event climbs from the shape's object to the nearest one with a handler and stops there,
  // even if its handlers are all disabled. The event still names the shape's object as self.
  for (GameObject* o = self; o; o = o->parent()) {
    std::vector<std::weak_ptr<Component>> handlers;
    for (auto& c : o->components())
      if (dynamic_cast<TriggerHandler*>(c.get())) handlers.push_back(c);
    if (handlers.empty()) continue;
    const TriggerEvent e{self, other};
    for (auto& w : handlers) {
      auto c = w.lock();
      // Checked before each call, since an earlier handler may have destroyed or disabled this
      // one.
      if (!c || !c->activeAndEnabled()) continue;
      auto* h = dynamic_cast<TriggerHandler*>(c.get());
      if (phase == Phase::Enter) h->onTriggerEnter(e);
      if (phase == Phase::Stay) h->onTriggerStay(e);
      if (phase == Phase::Exit) h->onTriggerExit(e);
    }
    return;
  }
}

}  // namespace eng::physics2d
