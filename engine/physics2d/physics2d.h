#pragma once
// 2D physics for the UI: bodies that fall under gravity, shapes that collide, trigger
// areas that report what enters, stays and leaves them.
//
//   eng::physics2d::registerComponents();        // once: Body2D, BoxShape2D, CircleShape2D
//   eng::physics2d::Physics2D::install(engine);   // at boot, Box2D behind it
//
// Physics takes a step at each of the engine's fixed steps (60 Hz, see core/clock.h):
// components' fixedUpdate first, then shapes and bodies switched on since are put in
// the world, moved objects are teleported, the world steps, bodies' objects are moved
// and the trigger events go out (trigger.h). Under the test harness's stepped clock
// every run repeats exactly. Units: canvas pixels outside, metres inside (units.h).
#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "physics2d/backend.h"
#include "physics2d/body.h"
#include "physics2d/shape.h"
#include "physics2d/trigger.h"
#include "physics2d/units.h"

namespace eng::physics2d {

void registerComponents();

class Physics2D : public System {
 public:
  explicit Physics2D(std::unique_ptr<Backend> backend);
  ~Physics2D() override;
  // Adds the system and its service (again: returns the one there is). Box2D by default.
  static Physics2D& install(Engine& engine, std::unique_ptr<Backend> backend = nullptr);
  // The installed one, or nullptr.
  static Physics2D* of(Engine& engine);

  // Metres per second squared; Earth's, downward, to begin with.
  void setGravity(Vec2 g);
  Vec2 gravity() const { return gravity_; }

  // Objects whose shapes overlap a trigger of obj's, or a shape of obj's overlaps, now.
  std::vector<GameObject*> overlapping(const GameObject& obj) const;

  void fixedUpdate(Engine& engine) override;
  void sceneReplaced(Engine& engine) override;
  // A world with bodies in it steps every frame.
  std::optional<double> nextWakeUp(const Engine&) const override {
    return bodies_.empty() && pending_.empty() ? std::nullopt : std::optional<double>(0.0);
  }

  // Called by the components.
  void add(Body2D& b);
  void remove(Body2D& b);
  void add(Shape2D& s);
  void remove(Shape2D& s);
  void bodyChanged(Body2D& b);
  Backend& backend() { return *backend_; }

 private:
  enum class Phase { Enter, Stay, Exit };
  using Pair = std::pair<uint64_t, uint64_t>;  // shape keys, smaller first
  struct Live {
    std::weak_ptr<Component> shape;
    std::weak_ptr<GameObject> object;
  };

  void placePending();
  void placeBody(Body2D& b);
  void placeShape(Shape2D& s);
  void takeOut(Shape2D& s);
  void teleportMoved();
  void writeBack();
  // Turns the backend's contacts into pair changes and events; stays for the pairs
  // in `before` that are still there.
  void settleContacts(const std::vector<Pair>* before);
  void deliver(const Pair& p, Phase phase);
  void deliverTo(GameObject* self, GameObject* other, Phase phase);

  std::unique_ptr<Backend> backend_;
  Vec2 gravity_ = kEarthGravity;
  uint64_t lastKey_ = 0;
  std::vector<std::weak_ptr<Component>> pending_;  // bodies and shapes to put in the world
  std::vector<std::weak_ptr<Component>> bodies_;   // Body2D in the world
  std::map<uint64_t, Live> shapes_;                // shapes in the world by key
  std::set<Pair> pairs_;                           // overlapping pairs with a trigger
};

}  // namespace eng::physics2d
