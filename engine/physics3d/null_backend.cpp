// The null backend: bodies move by their velocity (and gravity) without pushing each
// other; touches come from overlapping world boxes.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "physics3d/backend.h"

namespace eng::physics3d {
namespace {

struct Box {
  // Faces count as inside, so boxes that only share one still overlap: a max.x of 1 against a
  // min.x of 1 passes both x tests.
  Vec3 min, max;
  bool overlaps(const Box& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
};

// The shapes' box in the body's frame.
Box localBox(const std::vector<ShapeSpec>& shapes) {
  // The box starts inside out so that the first point added sets both corners.
  Box b{Vec3(1e30f), Vec3(-1e30f)};
  auto add = [&b](Vec3 p) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  };
  for (const ShapeSpec& s : shapes) {
    if (s.kind == ShapeSpec::Kind::Mesh) {
      for (const Vec3& p : s.triangles) add(p);
      continue;
    }
    // A sphere is measured as the cube around it: radius 3 at offset (0, 1, 0) spans (-3, -2, -3)
    // to (3, 4, 3).
    const Vec3 h = s.kind == ShapeSpec::Kind::Box ? s.halfSize : Vec3(s.radius);
    add(s.offset - h);
    add(s.offset + h);
  }
  // A body without shapes still gets a unit cube, so it can take part in touches.
  if (shapes.empty()) b = {Vec3(-0.5f), Vec3(0.5f)};
  return b;
}

// Each step moves the bodies, gathers the pairs that overlap now and compares them with the pairs
// of the step before. The differences wait in contacts_ until takeContacts.
class NullBackend : public Backend {
 public:
  void setGravity(Vec3 g) override { gravity_ = g; }

  BodyId createBody(const BodySpec& s) override {
    // Ids count up from 1 and are not reused, which leaves 0 free to mean no body.
    const BodyId id = ++last_;
    bodies_[id] = {s, localBox(s.shapes)};
    return id;
  }
  // Physics3D ends a destroyed body's touches itself.
  void destroyBody(BodyId id) override {
    bodies_.erase(id);
    // Its pairs must go too, or the next step would queue an end for an id that no longer has a
    // body.
    std::erase_if(touching_, [id](const auto& p) { return p.first == id || p.second == id; });
  }
  void setTransform(BodyId id, Vec3 p, Quat r) override {
    if (auto* b = find(id)) {
      b->spec.position = p;
      b->spec.rotation = r;
    }
  }
  Vec3 position(BodyId id) const override { return get(id).spec.position; }
  Quat rotation(BodyId id) const override { return get(id).spec.rotation; }
  void setVelocity(BodyId id, Vec3 v) override {
    if (auto* b = find(id)) b->spec.velocity = v;
  }
  Vec3 velocity(BodyId id) const override { return get(id).spec.velocity; }
  void setAngularVelocity(BodyId id, Vec3 w) override {
    if (auto* b = find(id)) b->angular = w;
  }
  Vec3 angularVelocity(BodyId id) const override { return get(id).angular; }
  void applyForce(BodyId id, Vec3 f, Vec3) override {
    // Forces add up until the next move uses and clears them; the torque argument is ignored.
    if (auto* b = find(id); b && b->spec.kind == BodyKind::Dynamic && b->spec.mass > 0)
      b->force += f;
  }
  void setGravityEnabled(BodyId id, bool on) override {
    if (auto* b = find(id)) b->spec.gravity = on;
  }
  void setKind(BodyId id, BodyKind k) override {
    if (auto* b = find(id)) b->spec.kind = k;
  }

  void step(float dt) override {
    // All bodies move before any pair is tested, so the order of ids does not decide who touches.
    for (auto& [id, b] : bodies_) move(b, dt);
    std::set<std::pair<BodyId, BodyId>> now;
    // The map is sorted by id and the inner loop starts after the outer, so a pair is tested once
    // and stored smaller id first. The set comparisons below rely on that fixed order.
    for (auto a = bodies_.begin(); a != bodies_.end(); ++a)
      for (auto b = std::next(a); b != bodies_.end(); ++b)
        if (mayTouch(a->second, b->second) && worldBox(a->second).overlaps(worldBox(b->second)))
          now.insert({a->first, b->first});
    for (const auto& p : now)
      if (!touching_.contains(p)) contacts_.push_back(contact(p, true));
    for (const auto& p : touching_)
      if (!now.contains(p)) contacts_.push_back(contact(p, false));
    touching_ = std::move(now);
  }

  std::vector<Contact> takeContacts() override { return std::exchange(contacts_, {}); }

 private:
  struct Body {
    BodySpec spec;
    Box local;
    Vec3 angular{0, 0, 0};
    Vec3 force{0, 0, 0};
  };

  void move(Body& b, float dt) {
    BodySpec& s = b.spec;
    if (s.kind == BodyKind::Static) return;
    if (s.kind == BodyKind::Dynamic) {
      // Only dynamic bodies feel gravity, forces and drag; a kinematic one keeps the velocity it
      // was given.
      if (s.gravity) s.velocity += gravity_ * dt;
      s.velocity += b.force / std::max(s.mass, 1e-6f) * dt;
      // With drag 2 at 1/60 s the factor is about 0.967. The floor of 0 keeps a large drag from
      // reversing the velocity.
      s.velocity *= std::max(0.f, 1 - s.drag * dt);
    }
    b.force = {0, 0, 0};
    s.position += s.velocity * dt;
    // The length test keeps a zero vector away from normalize. The turn is multiplied on the left,
    // so it goes around world axes.
    if (glm::length(b.angular) > 0 && !s.freezeRotation)
      s.rotation = glm::normalize(
          glm::angleAxis(glm::length(b.angular) * dt, glm::normalize(b.angular)) * s.rotation);
  }

  static bool mayTouch(const Body& a, const Body& b) {
    if (a.spec.kind == BodyKind::Static && b.spec.kind == BodyKind::Static) return false;
    // Group 0 means ungrouped and blocks nothing; two bodies with the same nonzero group never
    // pair up.
    return a.spec.group == 0 || a.spec.group != b.spec.group;
  }

  static Box worldBox(const Body& b) {
    Box out{Vec3(1e30f), Vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick the corner: 5 takes max x, min y, max z. All eight are needed because a
      // rotated box can reach furthest at any of them.
      const Vec3 c{i & 1 ? b.local.max.x : b.local.min.x, i & 2 ? b.local.max.y : b.local.min.y,
                   i & 4 ? b.local.max.z : b.local.min.z};
      const Vec3 w = b.spec.position + b.spec.rotation * c;
      out.min = glm::min(out.min, w);
      out.max = glm::max(out.max, w);
    }
    return out;
  }

  Contact contact(const std::pair<BodyId, BodyId>& p, bool begin) const {
    const Body& a = get(p.first);
    const Body& b = get(p.second);
    // One trigger makes the whole contact a trigger contact. The point is midway between the two
    // body positions, not a real surface point.
    return {a.spec.user, b.spec.user, a.spec.trigger || b.spec.trigger, begin,
            (a.spec.position + b.spec.position) * 0.5f};
  }

  Body* find(BodyId id) {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : &it->second;
  }
  const Body& get(BodyId id) const {
    // Unknown ids read as a default body, so the getters return default values instead of failing.
    static const Body none{};
    auto it = bodies_.find(id);
    return it == bodies_.end() ? none : it->second;
  }

  Vec3 gravity_{0, -9.81f, 0};
  std::map<BodyId, Body> bodies_;
  std::set<std::pair<BodyId, BodyId>> touching_;
  std::vector<Contact> contacts_;
  BodyId last_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace eng::physics3d
