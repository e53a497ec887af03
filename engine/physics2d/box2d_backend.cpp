// The Box2D 2.4 backend. Ids map to Box2D's pointers; a shape's user value rides in its
// fixture's user data, and the contact listener queues begin/end in the order Box2D
// reports them (during a step, or at once when a body or fixture is destroyed).
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "physics2d/backend.h"

namespace eng::physics2d {
namespace {

// Box2D asserts on a non-finite number (and so would end the app), so a value that
// cannot be (a scene's broken number, a division by zero upstream) goes in as 0.
float finito(float f) { return std::isfinite(f) ? f : 0.f; }
b2Vec2 b2(Vec2 v) { return {finito(v.x), finito(v.y)}; }
Vec2 vec(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType b2Kind(BodyKind k) {
  switch (k) {
    case BodyKind::Static: return b2_staticBody;
    case BodyKind::Kinematic: return b2_kinematicBody;
    case BodyKind::Dynamic: break;
  }
  return b2_dynamicBody;
}

class Listener : public b2ContactListener {
 public:
  std::vector<Contact> queue;
  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }

 private:
  void record(b2Contact* c, bool begin) {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    queue.push_back({a->GetUserData().pointer, b->GetUserData().pointer,
                     a->IsSensor() || b->IsSensor(), begin});
  }
};

// Box2D's world (its allocators alone are some 200 KiB) exists only while it has a body:
// most screens have none.
class Box2DBackend : public Backend {
 public:
  ~Box2DBackend() override {
    if (world_) world_->SetContactListener(nullptr);
  }

  void setGravity(Vec2 g) override {
    gravity_ = b2(g);
    if (world_) world_->SetGravity(gravity_);
  }

  BodyId createBody(const BodySpec& s) override {
    if (!world_) {
      world_ = std::make_unique<b2World>(gravity_);
      world_->SetContactListener(&listener_);
    }
    b2BodyDef d;
    d.type = b2Kind(s.kind);
    d.position = b2(s.position);
    d.angle = finito(s.angle);
    d.linearVelocity = b2(s.velocity);
    d.gravityScale = finito(s.gravityScale);
    d.fixedRotation = s.fixedRotation;
    d.enabled = s.enabled;
    d.allowSleep = s.canSleep;
    const BodyId id = ++lastBody_;
    bodies_[id] = world_->CreateBody(&d);
    return id;
  }

  void destroyBody(BodyId id) override {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    for (b2Fixture* f = it->second->GetFixtureList(); f; f = f->GetNext()) forgetFixture(f);
    world_->DestroyBody(it->second);  // its contacts end into the listener's queue
    bodies_.erase(it);
    if (bodies_.empty()) world_.reset();
  }

  ShapeId createShape(BodyId body, const ShapeSpec& s) override {
    b2Body* b = find(body);
    if (!b) return 0;
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef d;
    if (s.kind == ShapeSpec::Kind::Box) {
      box.SetAsBox(finito(s.halfSize.x), finito(s.halfSize.y), b2(s.offset), 0);
      d.shape = &box;
    } else {
      circle.m_radius = finito(s.radius);
      circle.m_p = b2(s.offset);
      d.shape = &circle;
    }
    d.isSensor = s.sensor;
    d.density = s.density;
    d.friction = s.friction;
    d.restitution = s.restitution;
    d.userData.pointer = s.user;
    const ShapeId id = ++lastShape_;
    shapes_[id] = b->CreateFixture(&d);
    return id;
  }

  void destroyShape(ShapeId id) override {
    auto it = shapes_.find(id);
    if (it == shapes_.end()) return;
    it->second->GetBody()->DestroyFixture(it->second);
    shapes_.erase(it);
  }

  void setTransform(BodyId id, Vec2 p, float angle) override {
    if (b2Body* b = find(id)) {
      b->SetTransform(b2(p), finito(angle));
      b->SetAwake(true);  // or its new overlaps would wait for something to bump it
    }
  }
  Vec2 position(BodyId id) const override {
    const b2Body* b = find(id);
    return b ? vec(b->GetPosition()) : Vec2{0, 0};
  }
  float angle(BodyId id) const override {
    const b2Body* b = find(id);
    return b ? b->GetAngle() : 0.f;
  }
  void setVelocity(BodyId id, Vec2 v) override {
    if (b2Body* b = find(id)) b->SetLinearVelocity(b2(v));
  }
  Vec2 velocity(BodyId id) const override {
    const b2Body* b = find(id);
    return b ? vec(b->GetLinearVelocity()) : Vec2{0, 0};
  }
  void setGravityScale(BodyId id, float scale) override {
    if (b2Body* b = find(id)) {
      b->SetGravityScale(scale);
      b->SetAwake(true);  // a resting body would not notice its new weight
    }
  }
  void setKind(BodyId id, BodyKind kind) override {
    if (b2Body* b = find(id)) b->SetType(b2Kind(kind));
  }
  void setEnabled(BodyId id, bool enabled) override {
    if (b2Body* b = find(id)) {
      b->SetEnabled(enabled);
      if (enabled) b->SetAwake(true);
    }
  }

  void step(float dt) override {
    if (world_) world_->Step(dt, 8, 3);
  }
  std::vector<Contact> takeContacts() override { return std::exchange(listener_.queue, {}); }

 private:
  b2Body* find(BodyId id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second;
  }
  void forgetFixture(b2Fixture* f) {
    std::erase_if(shapes_, [f](const auto& kv) { return kv.second == f; });
  }

  Listener listener_;
  b2Vec2 gravity_{0, -9.81f};
  std::unique_ptr<b2World> world_;
  std::unordered_map<BodyId, b2Body*> bodies_;
  std::unordered_map<ShapeId, b2Fixture*> shapes_;
  BodyId lastBody_ = 0;
  ShapeId lastShape_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeBox2DBackend() { return std::make_unique<Box2DBackend>(); }

}  // namespace eng::physics2d
