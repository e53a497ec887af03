// The null backend: bodies stay where they are put, nothing touches.
#include <unordered_map>

#include "physics2d/backend.h"

namespace eng::physics2d {
namespace {

// Keeps position, angle and velocity so that callers read back what they wrote, though a velocity
// never moves anything. Ids count up from 1, which leaves 0 to mean none.
class NullBackend : public Backend {
 public:
  void setGravity(Vec2) override {}
  BodyId createBody(const BodySpec& s) override {
    const BodyId id = ++last_;
    bodies_[id] = {s.position, s.angle, s.velocity};
    return id;
  }
  void destroyBody(BodyId id) override { bodies_.erase(id); }
  ShapeId createShape(BodyId body, const ShapeSpec&) override {
    // The shape itself is not stored, since nothing can touch it. An unknown body gives 0, as in
    // the Box2D backend.
    return bodies_.contains(body) ? ++lastShape_ : 0;
  }
  void destroyShape(ShapeId) override {}
  void setTransform(BodyId id, Vec2 p, float angle) override {
    if (auto* b = find(id)) {
      b->position = p;
      b->angle = angle;
    }
  }
  Vec2 position(BodyId id) const override {
    // An unknown id reads as zero here and in the other getters, and the setters ignore it.
    auto it = bodies_.find(id);
    return it == bodies_.end() ? Vec2{0, 0} : it->second.position;
  }
  float angle(BodyId id) const override {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? 0.f : it->second.angle;
  }
  void setVelocity(BodyId id, Vec2 v) override {
    if (auto* b = find(id)) b->velocity = v;
  }
  Vec2 velocity(BodyId id) const override {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? Vec2{0, 0} : it->second.velocity;
  }
  void setGravityScale(BodyId, float) override {}
  void setKind(BodyId, BodyKind) override {}
  void setEnabled(BodyId, bool) override {}
  void step(float) override {}
  // With no contacts, Physics2D never records a pair and sends no trigger events.
  std::vector<Contact> takeContacts() override { return {}; }

 private:
  struct Body {
    Vec2 position;
    float angle;
    Vec2 velocity;
  };
  // The pointer holds until this body is erased; adding other bodies may rehash the map but does
  // not move its elements.
  Body* find(BodyId id) {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : &it->second;
  }
  std::unordered_map<BodyId, Body> bodies_;
  BodyId last_ = 0;
  ShapeId lastShape_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace eng::physics2d
