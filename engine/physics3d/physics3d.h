#pragma once
// 3D physics for the flight scenes: rigid bodies under gravity, colliders that hit,
// trigger volumes that report what enters and leaves them, each event carrying the
// other object's tag (events.h).
//
//   eng::physics3d::registerComponents();        // RigidBody, Box/Sphere/MeshCollider,
//                                                // AircraftController
//   eng::physics3d::Physics3D::install(engine);   // at boot, Bullet behind it
//
// Bodies. An object's solid colliders make one body: moved by physics when the object
// has a RigidBody (kinematic: only by its velocity), else standing still where its
// object is (and following it when moved from code: buildings, the ground). Every
// trigger collider is a body of its own that follows its object (an airplane's sensors
// on child objects of the model, a ground volume).
//
// Physics takes a step at each of the engine's fixed steps (60 Hz, see core/clock.h):
// components' fixedUpdate first, then colliders and bodies switched on since are put
// in the world, moved objects are teleported, the world steps, bodies' objects are
// moved and the events go out. Under the test harness's stepped clock every run
// repeats exactly. Units: scene units (metres), y up; gravity (0, -9.81, 0) at first.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "physics3d/aircraft.h"
#include "physics3d/backend.h"
#include "physics3d/body.h"
#include "physics3d/collider.h"
#include "physics3d/events.h"

namespace eng::physics3d {

void registerComponents();

class Physics3D : public System {
 public:
  explicit Physics3D(std::unique_ptr<Backend> backend);
  ~Physics3D() override;
  // Adds the system and its service (again: returns the one there is). Bullet by default.
  static Physics3D& install(Engine& engine, std::unique_ptr<Backend> backend = nullptr);
  // The installed one, or nullptr.
  static Physics3D* of(Engine& engine);

  void setGravity(Vec3 g);
  Vec3 gravity() const { return gravity_; }

  // Objects touching obj's colliders now (triggers and solid touches).
  std::vector<GameObject*> touching(const GameObject& obj) const;

  void fixedUpdate(Engine& engine) override;
  void sceneReplaced(Engine& engine) override;

  // Called by the components when they are switched on or off or change.
  void changed(GameObject& obj);
  void removed(Component& c);
  Backend& backend() { return *backend_; }
  // The backend body moved by obj's RigidBody (0 while it is not in the world).
  BodyId bodyOf(const RigidBody& rb) const;

  struct Entry;

 private:
  using Pair = std::pair<uint64_t, uint64_t>;  // entry keys, smaller first

  void rebuildDirty();
  void build(GameObject& obj);
  void takeOut(uint64_t key, bool announce);
  void teleportMoved();
  void writeBack();
  void settle(std::vector<Contact> contacts);
  void deliver(const Pair& p, bool trigger, bool begin, Vec3 point);

  std::unique_ptr<Backend> backend_;
  Vec3 gravity_{0, -9.81f, 0};
  uint64_t lastKey_ = 0;
  std::vector<std::weak_ptr<GameObject>> dirty_;  // objects whose bodies are rebuilt
  std::map<uint64_t, std::unique_ptr<Entry>> entries_;
  std::map<Pair, bool> touching_;  // touching pairs; true: a trigger is involved
};

}  // namespace eng::physics3d
