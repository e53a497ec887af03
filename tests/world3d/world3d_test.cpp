// The 3D pass and 3D physics through a small scene file: a camera before a tower, one
// mesh behind it, one beyond its far plane, one hidden; a sun, a sunset sky with fog,
// exhaust smoke and a glowing path; a ball falling onto the ground, a kinematic plane
// flying through a gate (a trigger), a balloon without gravity. Physics runs on both
// backends: Bullet, and the null one that only integrates and compares boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry.h"
#include "data/file_factory.h"
#include "physics3d/physics3d.h"
#include "render/camera3d.h"
#include "render/mesh_library.h"
#include "render/mesh_renderer.h"
#include "render/null_renderer.h"
#include "render/render_system.h"
#include "render/world_system.h"
#include "testing/harness.h"

namespace {

using eng::GameObject;
using namespace eng::physics3d;
using eng::render::Camera3D;
using eng::render::WorldFrame;

// Records what it hears: "trigger-enter Gate", "collision-exit Ground", ...
class ContactLog : public eng::Component, public ContactHandler3D {
 public:
  std::vector<std::string> events;
  void onTriggerEnter3D(const TriggerEvent3D& e) override { log("trigger-enter", e.otherTag); }
  void onTriggerExit3D(const TriggerEvent3D& e) override { log("trigger-exit", e.otherTag); }
  void onCollisionEnter3D(const CollisionEvent3D& e) override {
    log("collision-enter", e.otherTag);
  }
  void onCollisionExit3D(const CollisionEvent3D& e) override { log("collision-exit", e.otherTag); }
  bool heard(const std::string& what) const {
    return std::find(events.begin(), events.end(), what) != events.end();
  }

 private:
  void log(const char* what, const std::string& tag) {
    events.push_back(std::string(what) + " " + tag);
  }
};

enum class Physics { Null, Bullet };

class World3DTest : public ::testing::TestWithParam<Physics> {
 protected:
  void SetUp() override {
    eng::testing::HarnessOptions o;
    o.assetsDir = LUMIRA_SOURCE_DIR "/tests/world3d/assets";
    const Physics kind = GetParam();
    o.boot = [this, kind](eng::Engine& e, const std::filesystem::path&) {
      eng::render::registerComponents3D();
      eng::physics3d::registerComponents();
      eng::ComponentRegistry::instance().add<ContactLog>("ContactLog");
      eng::render::MeshLibrary::of(e).add(
          "Cube", eng::render::MeshBuilder().box({0, 0, 0}, {2, 2, 2}).build());
      Physics3D::install(e, kind == Physics::Null ? makeNullBackend() : makeBulletBackend());
      eng::render::WorldSystem::install(e);
      e.provide(std::make_shared<eng::render::DrawList>());
      renderer = std::make_shared<eng::render::NullRenderer>();
      e.addSystem(std::make_shared<eng::render::RenderSystem>(*renderer));
      e.setFactory(std::make_shared<eng::data::FileObjectFactory>(e.options().assetsDir));
    };
    harness = std::make_unique<eng::testing::Harness>(o);
    ASSERT_TRUE(harness->loadScene("Voo3D"));
    harness->step();
  }

  GameObject& at(const char* path) {
    GameObject* obj = harness->find(path);
    EXPECT_NE(obj, nullptr) << path;
    return *obj;
  }
  ContactLog& log(const char* path) { return *at(path).get<ContactLog>(); }
  const WorldFrame& world() const { return renderer->lastWorld(); }
  std::vector<std::string> drawnNames() const {
    std::vector<std::string> out;
    for (auto& m : world().meshes) out.push_back(m.source->name());
    return out;
  }

  std::shared_ptr<eng::render::NullRenderer> renderer;
  std::unique_ptr<eng::testing::Harness> harness;
};

TEST_P(World3DTest, DrawsWhatTheCameraSeesAndCullsTheRest) {
  EXPECT_TRUE(world().active);
  EXPECT_EQ(drawnNames(), std::vector<std::string>{"Tower"});
  std::vector<std::string> culled;
  for (auto* o : world().culledSources) culled.push_back(o->name());
  EXPECT_EQ(culled, (std::vector<std::string>{"BehindCamera", "BeyondFar"}));
  EXPECT_EQ(world().meshes[0].tint, (eng::Color{1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(world().sky.look, eng::render::SkyLook::Sunset);
  EXPECT_EQ(world().fog.mode, eng::render::FogMode::Linear);
  EXPECT_FLOAT_EQ(world().fog.end, 400);
  EXPECT_GT(world().light.intensity, 1.1f);
  ASSERT_EQ(world().lines.size(), 1u);
  EXPECT_EQ(world().lines[0].blend, eng::render::Blend::Additive);

  // Showing the gear draws it; switching the camera off draws no world at all.
  at("Gear").get<eng::render::MeshRenderer>()->setVisible(true);
  harness->step();
  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"Tower", "Gear"}));
  // With a camera every frame is drawn, however still the 2D list; without one the
  // unchanged frames are skipped again.
  const auto presented = renderer->framesPresented();
  harness->step(3);
  EXPECT_EQ(renderer->framesPresented(), presented + 3);
  const auto worlds = renderer->worldsDrawn();
  at("Camera").get<Camera3D>()->setEnabled(false);
  harness->step(2);
  EXPECT_EQ(renderer->worldsDrawn(), worlds);
  const auto afterCamera = renderer->framesPresented();
  harness->step(3);
  EXPECT_EQ(renderer->framesPresented(), afterCamera);
}

TEST_P(World3DTest, ExhaustSmokeRisesFromItsEmitterAndFades) {
  harness->advance(0.5);
  ASSERT_EQ(world().particles.size(), 1u);
  const auto& smoke = world().particles[0].particles;
  EXPECT_GT(smoke.size(), 10u);
  for (const auto& p : smoke) EXPECT_LT(p.color.a, 0.6f);
}

TEST_P(World3DTest, CameraConversionsRoundTrip) {
  const Camera3D& cam = *at("Camera").get<Camera3D>();
  // The tower straight ahead is in the middle of the screen, 20 units away.
  const eng::Vec3 v = cam.worldToViewport({0, 5, 0});
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, 20, 1e-3f);
  const eng::Vec3 s = cam.worldToScreen({0, 5, 0});
  EXPECT_NEAR(s.x, 640, 0.1f);
  EXPECT_NEAR(s.y, 360, 0.1f);
  // Right and up in the world are right and up on the screen (y grows downwards there).
  const eng::Vec3 ur = cam.worldToScreen({3, 8, 0});
  EXPECT_GT(ur.x, 640);
  EXPECT_LT(ur.y, 360);
  for (eng::Vec3 p : {eng::Vec3(3, 8, 0), eng::Vec3(-40, 2, 300), eng::Vec3(1, 1, -10)}) {
    const eng::Vec3 back = cam.viewportToWorld(cam.worldToViewport(p));
    EXPECT_NEAR(glm::length(back - p), 0, 1e-2f);
    const eng::Vec3 back2 = cam.screenToWorld(cam.worldToScreen(p));
    EXPECT_NEAR(glm::length(back2 - p), 0, 1e-2f);
  }
}

TEST_P(World3DTest, BallFallsOntoTheGroundAndHearsItsTag) {
  harness->advance(2);
  EXPECT_TRUE(log("Ball").heard("collision-enter Ground"));
  if (GetParam() == Physics::Bullet)
    EXPECT_NEAR(at("Ball").position().y, 1.0f, 0.05f);
  else
    EXPECT_LT(at("Ball").position().y, 1.0f);  // nothing holds it up
  // The balloon has gravity off and stays.
  EXPECT_NEAR(at("Balloon").position().y, 10, 1e-3f);
}

// The plane's body and its nose (a trigger on a child) each pass the gate; the nose
// never reports the plane it belongs to.
TEST_P(World3DTest, KinematicPlaneFliesThroughTheGateWithTriggerEvents) {
  RigidBody& plane = *at("Plane").get<RigidBody>();
  plane.setVelocity({10, 0, 0});
  const double t0 = harness->engine().clock().fixedTime;
  harness->advance(0.5);
  // On its way: not yet at the gate (x 18), not fallen, not pushed.
  EXPECT_NEAR(at("Plane").position().y, 3, 1e-3f);
  EXPECT_TRUE(log("Gate").events.empty());
  harness->advance(0.6);
  EXPECT_EQ(log("Gate").events,
            (std::vector<std::string>{"trigger-enter Nose", "trigger-enter Player"}));
  harness->advance(1.5);
  EXPECT_EQ(log("Gate").events,
            (std::vector<std::string>{"trigger-enter Nose", "trigger-enter Player",
                                      "trigger-exit Nose", "trigger-exit Player"}));
  EXPECT_EQ(log("Plane").events,
            (std::vector<std::string>{"trigger-enter Gate", "trigger-enter Gate",
                                      "trigger-exit Gate", "trigger-exit Gate"}));
  const double flown = harness->engine().clock().fixedTime - t0;
  EXPECT_NEAR(at("Plane").position().x, 10 + 10 * flown, 0.2f);

  // Back into the gate; switching the gate off ends both touches at once, with exits.
  plane.setVelocity({-10, 0, 0});
  ASSERT_TRUE(harness->runUntil([&] { return log("Gate").events.size() == 6; }, 3));
  at("Gate").get<BoxCollider>()->setEnabled(false);
  ASSERT_EQ(log("Gate").events.size(), 8u);
  EXPECT_EQ(log("Gate").events[6].rfind("trigger-exit", 0), 0u);
  EXPECT_EQ(log("Gate").events[7].rfind("trigger-exit", 0), 0u);
  harness->advance(0.5);
  EXPECT_EQ(log("Gate").events.size(), 8u);
}

TEST_P(World3DTest, GravitySwitchAndKinematicFlag) {
  RigidBody& balloon = *at("Balloon").get<RigidBody>();
  balloon.setUseGravity(true);
  harness->advance(0.5);
  EXPECT_LT(at("Balloon").position().y, 9);
  // Kinematic: no more falling, moved only by its velocity.
  balloon.setKinematic(true);
  balloon.setVelocity({0, 0, 0});
  const float y = at("Balloon").position().y;
  harness->advance(0.5);
  EXPECT_NEAR(at("Balloon").position().y, y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Backends, World3DTest, ::testing::Values(Physics::Null, Physics::Bullet),
                         [](const auto& info) {
                           return info.param == Physics::Null ? "Null" : "Bullet";
                         });

}  // namespace
