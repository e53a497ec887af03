// Bullet behind the Backend interface. Every body is a btRigidBody (static, kinematic
// or dynamic; triggers are kinematic without contact response). Touches are read from
// the contact manifolds after each step, so they are exact, triggers included; the
// broad phase pairs everything except two standing bodies or two of one group.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "physics3d/bullet_world.h"

namespace eng::physics3d {
namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 glmOf(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The two libraries order quaternion parts differently: btQuaternion takes x, y, z, w and Quat
// takes w, x, y, z. Passing them straight through would give another rotation.
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat glmOf(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bullet holds plain pointers to the shape and its children and frees none of them, so they are
// owned here beside the btRigidBody. Its user pointer leads back to this struct, whose address
// must not change while the body is in the world.
struct Body {
  BodySpec spec;  // kind, gravity, group, user, kinematic velocity as last set
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::unique_ptr<btTriangleMesh> triangles;
};

// Pairs worth testing: not two standing bodies, not two bodies of one group.
struct PairFilter : btOverlapFilterCallback {
  // With this callback set, Bullet asks it instead of comparing filter groups and masks, so the 1
  // and -1 given to addRigidBody() decide nothing. Group 0 means no group: 0 and 0 may touch, 5
  // and 5 may not, 5 and 6 may.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    const auto* ba = static_cast<const Body*>(oa->getUserPointer());
    const auto* bb = static_cast<const Body*>(ob->getUserPointer());
    if (!ba || !bb) return true;
    if (ba->spec.kind == BodyKind::Static && bb->spec.kind == BodyKind::Static) return false;
    return ba->spec.group == 0 || ba->spec.group != bb->spec.group;
  }
};

class BulletBackend : public BulletWorld {
 public:
  // Ids go on from lastId, so a world made again never reuses one of the last world's.
  explicit BulletBackend(BodyId lastId = 0)
      : last_(lastId),
        config_(poolSizes()),
        dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(bt(gravity_));
  }

  // bodies_ is declared after world_ and so is destroyed first; the bodies must leave the world
  // here, or its destructor would walk pointers to freed ones.
  ~BulletBackend() override {
    for (auto& [id, b] : bodies_) world_.removeRigidBody(b->rigid.get());
  }

  void setGravity(Vec3 g) override {
    gravity_ = g;
    world_.setGravity(bt(g));
    for (auto& [id, b] : bodies_) applyGravity(*b);
  }

  BodyId createBody(const BodySpec& s) override {
    auto b = std::make_unique<Body>();
    b->spec = s;
    b->spec.shapes.clear();
    makeShape(*b, s);
    const bool dynamic = s.kind == BodyKind::Dynamic;
    // Bullet takes mass 0 as static, so a dynamic body gets at least 0.001; the other kinds get 0
    // on purpose.
    const float mass = dynamic ? std::max(s.mass, 1e-3f) : 0.f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) b->shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape.get(), inertia);
    info.m_startWorldTransform = btTransform(bt(s.rotation), bt(s.position));
    info.m_friction = s.friction;
    info.m_restitution = s.bounciness;
    info.m_linearDamping = std::clamp(s.drag, 0.f, 1.f);
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserPointer(b.get());
    // Set before the body is added: adding it, and the world's setGravity(), would otherwise give
    // it the world's gravity. Its own comes from applyGravity().
    b->rigid->setFlags(b->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (s.freezeRotation) b->rigid->setAngularFactor(0);
    world_.addRigidBody(b->rigid.get(), 1, -1);
    // Only after adding: the world puts a zero-mass body to sleep as it enters, and applyKind()
    // sets the state that keeps it awake.
    applyKind(*b);
    applyGravity(*b);
    if (dynamic) b->rigid->setLinearVelocity(bt(s.velocity));
    const BodyId id = ++last_;
    bodies_[id] = std::move(b);
    return id;
  }

  // Physics3D ends a destroyed body's touches itself.
  void destroyBody(BodyId id) override {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    world_.removeRigidBody(it->second->rigid.get());
    const uint64_t user = it->second->spec.user;
    // Left in, these pairs would be missing from the next readTouches() and be reported as ended
    // for a body that is gone. Contacts already queued stay.
    std::erase_if(touching_, [user](const auto& kv) {
      return kv.first.first == user || kv.first.second == user;
    });
    bodies_.erase(it);
  }

  void setTransform(BodyId id, Vec3 p, Quat r) override {
    if (Body* b = find(id)) {
      const btTransform t(bt(r), bt(p));
      b->rigid->setWorldTransform(t);
      // Moves along with the world transform, because Bullet works out a kinematic body's velocity
      // from the difference between the two; a teleport would otherwise count as a very fast move
      // and shove what it meets.
      b->rigid->setInterpolationWorldTransform(t);
      b->rigid->activate(true);
      // A standing body that moves must be known to the broad phase at once.
      world_.updateSingleAabb(b->rigid.get());
    }
  }
  Vec3 position(BodyId id) const override {
    const Body* b = find(id);
    return b ? glmOf(b->rigid->getWorldTransform().getOrigin()) : Vec3(0);
  }
  Quat rotation(BodyId id) const override {
    const Body* b = find(id);
    return b ? glmOf(b->rigid->getWorldTransform().getRotation()) : Quat(1, 0, 0, 0);
  }
  void setVelocity(BodyId id, Vec3 v) override {
    if (Body* b = find(id)) {
      b->spec.velocity = v;
      b->rigid->setLinearVelocity(bt(v));
      b->rigid->activate(true);
    }
  }
  Vec3 velocity(BodyId id) const override {
    const Body* b = find(id);
    if (!b) return Vec3(0);
    return b->spec.kind == BodyKind::Dynamic ? glmOf(b->rigid->getLinearVelocity())
                                             : b->spec.velocity;
  }
  void setAngularVelocity(BodyId id, Vec3 w) override {
    if (Body* b = find(id)) {
      angular_[id] = w;
      b->rigid->setAngularVelocity(bt(w));
      b->rigid->activate(true);
    }
  }
  Vec3 angularVelocity(BodyId id) const override {
    const Body* b = find(id);
    if (!b) return Vec3(0);
    if (b->spec.kind == BodyKind::Dynamic) return glmOf(b->rigid->getAngularVelocity());
    auto it = angular_.find(id);
    return it == angular_.end() ? Vec3(0) : it->second;
  }
  // Only a dynamic body takes forces. Calls before a step add up, and Bullet clears the sum at the
  // end of the step, so a lasting push must be applied again each time.
  void applyForce(BodyId id, Vec3 f, Vec3 torque) override {
    if (Body* b = find(id); b && b->spec.kind == BodyKind::Dynamic) {
      b->rigid->applyCentralForce(bt(f));
      b->rigid->applyTorque(bt(torque));
      b->rigid->activate(true);
    }
  }
  void setGravityEnabled(BodyId id, bool on) override {
    if (Body* b = find(id)) {
      b->spec.gravity = on;
      applyGravity(*b);
      b->rigid->activate(true);
    }
  }
  // Changes the kind in place, keeping the id. touching_ is left alone, so a pair that still
  // touches after the next step gets neither an end nor a new begin.
  void setKind(BodyId id, BodyKind k) override {
    Body* b = find(id);
    if (!b || b->spec.kind == k) return;
    if (k == BodyKind::Dynamic) b->spec.velocity = Vec3(0);
    // Read while the old kind is still set, as velocity() chooses its source by kind: a dynamic
    // body made kinematic carries on at its simulated velocity.
    const Vec3 keep = velocity(id);
    b->spec.kind = k;
    // Mass and inertia follow the kind: re-add so the world sorts it again.
    world_.removeRigidBody(b->rigid.get());
    const float mass = k == BodyKind::Dynamic ? std::max(b->spec.mass, 1e-3f) : 0.f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b->shape->calculateLocalInertia(mass, inertia);
    b->rigid->setMassProps(mass, inertia);
    world_.addRigidBody(b->rigid.get(), 1, -1);
    applyKind(*b);
    applyGravity(*b);
    if (k == BodyKind::Dynamic) b->rigid->setLinearVelocity(bt(keep));
    b->spec.velocity = keep;
  }

  void step(float dt) override {
    moveKinematic(dt);
    // With 0 substeps allowed, Bullet takes one step of exactly dt instead of cutting the time
    // into its own fixed steps. Kinematic bodies have moved by now, so the collision test sees
    // them at their new places.
    world_.stepSimulation(dt, 0);
    readTouches();
  }

  std::vector<Contact> takeContacts() override { return std::exchange(contacts_, {}); }
  bool empty() const override { return bodies_.empty(); }
  BodyId lastId() const override { return last_; }

 private:
  // Bullet centres boxes and spheres on the body's origin, so a lone shape without an offset is
  // used as it is; anything else goes into a compound that holds each child at its offset.
  void makeShape(Body& b, const BodySpec& s) {
    auto single = [&b](const ShapeSpec& sh) -> std::unique_ptr<btCollisionShape> {
      switch (sh.kind) {
        case ShapeSpec::Kind::Box:
          // Keeps a flat box from having no thickness: a half height of 0 becomes 0.001, 2 mm in
          // all.
          return std::make_unique<btBoxShape>(bt(glm::max(sh.halfSize, Vec3(1e-3f))));
        case ShapeSpec::Kind::Sphere:
          return std::make_unique<btSphereShape>(std::max(sh.radius, 1e-3f));
        case ShapeSpec::Kind::Mesh:
          if (sh.triangles.size() < 3) return std::make_unique<btSphereShape>(1e-3f);
          b.triangles = std::make_unique<btTriangleMesh>();
          for (size_t i = 0; i + 2 < sh.triangles.size(); i += 3)
            b.triangles->addTriangle(bt(sh.triangles[i]), bt(sh.triangles[i + 1]),
                                     bt(sh.triangles[i + 2]));
          return std::make_unique<btBvhTriangleMeshShape>(b.triangles.get(), true);
      }
      return nullptr;
    };
    std::vector<ShapeSpec> shapes = s.shapes;
    if (shapes.empty()) shapes.push_back({ShapeSpec::Kind::Sphere, {}, 0.5f, {}, {}});
    // A moving triangle mesh is not supported by Bullet: its box stands in.
    if (s.kind == BodyKind::Dynamic)
      for (ShapeSpec& sh : shapes)
        if (sh.kind == ShapeSpec::Kind::Mesh) sh = boxAround(sh);
    if (shapes.size() == 1 && glm::length(shapes[0].offset) == 0) {
      b.shape = single(shapes[0]);
      return;
    }
    auto compound = std::make_unique<btCompoundShape>();
    for (const ShapeSpec& sh : shapes) {
      b.children.push_back(single(sh));
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(sh.offset)),
                              b.children.back().get());
    }
    b.shape = std::move(compound);
  }

  // Vertices reaching from x = 2 to x = 6 give a half size of 2 and move the centre by 4. An empty
  // mesh gives a box of size 0, which makeShape() raises to its 0.001 minimum.
  static ShapeSpec boxAround(const ShapeSpec& mesh) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : mesh.triangles) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    ShapeSpec box;
    if (mesh.triangles.empty()) lo = hi = Vec3(0);
    box.halfSize = (hi - lo) * 0.5f;
    box.offset = mesh.offset + (hi + lo) * 0.5f;
    return box;
  }

  // Bullet marks a zero-mass body as static by itself, so the old flags are cleared first; a
  // kinematic one would otherwise count as both. On the way back to dynamic the state has to be
  // forced, since setActivationState() does nothing once DISABLE_DEACTIVATION is set.
  void applyKind(Body& b) {
    btRigidBody& r = *b.rigid;
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.spec.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.spec.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.spec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    // Kinematic bodies and triggers are moved by us every step: never let them sleep.
    if (b.spec.kind != BodyKind::Dynamic)
      r.setActivationState(DISABLE_DEACTIVATION);
    else
      r.forceActivationState(ACTIVE_TAG);
  }

  void applyGravity(Body& b) {
    const bool on = b.spec.gravity && b.spec.kind == BodyKind::Dynamic;
    b.rigid->setGravity(on ? bt(gravity_) : btVector3(0, 0, 0));
  }

  // Kinematic bodies move by the velocity they were given (Bullet moves them only when
  // told where to be).
  void moveKinematic(float dt) {
    for (auto& [id, b] : bodies_) {
      if (b->spec.kind != BodyKind::Kinematic) continue;
      const Vec3 v = b->spec.velocity;
      auto ai = angular_.find(id);
      const Vec3 w = ai == angular_.end() ? Vec3(0) : ai->second;
      if (glm::length(v) == 0 && glm::length(w) == 0) continue;
      btTransform t = b->rigid->getWorldTransform();
      t.setOrigin(t.getOrigin() + bt(v * dt));
      // Normalizing a zero w would divide by zero, hence the test. The turn goes on the left
      // because w is in world axes: 90 degrees a second about y adds 1.5 degrees in a step of 1/60
      // s.
      if (glm::length(w) > 0) {
        const Quat q =
            glm::angleAxis(glm::length(w) * dt, glm::normalize(w)) * glmOf(t.getRotation());
        t.setRotation(bt(glm::normalize(q)));
      }
      // Only this transform is written, unlike in setTransform(), so Bullet sees the move and
      // gives the body a velocity to push others with.
      b->rigid->setWorldTransform(t);
    }
  }

  // Compares the pairs touching now with those of the last step: a pair only in now begins, one
  // only in touching_ ends, one in both says nothing. Within a step, begins are queued before
  // ends.
  void readTouches() {
    std::map<std::pair<uint64_t, uint64_t>, std::pair<bool, Vec3>> now;
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      const auto* a = static_cast<const Body*>(m->getBody0()->getUserPointer());
      const auto* b = static_cast<const Body*>(m->getBody1()->getUserPointer());
      if (!a || !b) continue;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // Bullet keeps points for shapes that are merely close: a gap over 1 mm is no touch, while
        // an overlap has a negative distance.
        if (pt.getDistance() > 1e-3f) continue;
        // minmax orders the key, so 7 and 3 land on (3, 7) whichever body Bullet lists first, and
        // a pair with several manifolds counts once.
        now[std::minmax(a->spec.user, b->spec.user)] = {a->spec.trigger || b->spec.trigger,
                                                        glmOf(pt.getPositionWorldOnA())};
        break;
      }
    }
    for (const auto& [p, info] : now)
      if (!touching_.contains(p))
        contacts_.push_back({p.first, p.second, info.first, true, info.second});
    for (const auto& [p, trigger] : touching_)
      if (!now.contains(p)) contacts_.push_back({p.first, p.second, trigger, false, {}});
    touching_.clear();
    for (const auto& [p, info] : now) touching_[p] = info.first;
  }

  // Bullet's default pools hold 4,096 contact manifolds and collision algorithms, 4 MiB
  // written at start-up on every screen; our worlds touch a few dozen pairs, and a full
  // pool hands out heap memory instead.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  Body* find(BodyId id) {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
  }
  const Body* find(BodyId id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
  }

  BodyId last_ = 0;
  // Order matters from here to world_: the world is built on pointers to the members above it and
  // has to be destroyed before them.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  PairFilter filter_;
  Vec3 gravity_{0, -9.81f, 0};
  std::map<BodyId, std::unique_ptr<Body>> bodies_;
  std::map<BodyId, Vec3> angular_;                          // as set, for kinematic bodies
  std::map<std::pair<uint64_t, uint64_t>, bool> touching_;  // by user values
  std::vector<Contact> contacts_;
};

}  // namespace

}  // namespace eng::physics3d

extern "C" __attribute__((visibility("default"))) eng::physics3d::BulletWorld* lumira_bullet_world(
    uint32_t lastId) {
  return new eng::physics3d::BulletBackend(lastId);
}
