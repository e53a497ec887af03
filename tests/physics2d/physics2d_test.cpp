// 2D physics through a small scene file: a basket's mouth (a standing trigger), a word
// piece falling through it, a stone and a feather falling onto a floor, a parked body.
#include "physics2d/physics2d.h"

#include <limits>
#include <cmath>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry.h"
#include "data/file_factory.h"
#include "testing/harness.h"
#include "ui/rect_transform.h"
#include "ui/register.h"
#include "ui/ui_system.h"

namespace {

using eng::GameObject;
using eng::physics2d::TriggerEvent;

// Records what it hears as "enter Word" (from the basket's side: "enter Word@Mouth").
class TriggerLog : public eng::Component, public eng::physics2d::TriggerHandler {
 public:
  std::vector<std::string> events;
  void onTriggerEnter(const TriggerEvent& e) override { log("enter", e); }
  void onTriggerStay(const TriggerEvent& e) override { log("stay", e); }
  void onTriggerExit(const TriggerEvent& e) override { log("exit", e); }
  int count(const std::string& what) const {
    int n = 0;
    for (auto& e : events) n += e.rfind(what, 0) == 0;
    return n;
  }
  // The events with repeated stays folded: "enter Word@Mouth", "stay x12", "exit ...".
  std::vector<std::string> folded() const {
    std::vector<std::string> out;
    int stays = 0;
    for (auto& e : events) {
      if (e.rfind("stay", 0) == 0) {
        ++stays;
        continue;
      }
      if (stays) out.push_back("stay x" + std::to_string(stays));
      stays = 0;
      out.push_back(e);
    }
    if (stays) out.push_back("stay x" + std::to_string(stays));
    return out;
  }

 private:
  void log(const char* what, const TriggerEvent& e) {
    std::string s = std::string(what) + " " + e.other->name();
    if (e.self != objectPtr()) s += "@" + e.self->name();
    events.push_back(s);
  }
};

class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override { start(1.f / 60.f); }

  void start(float dt, const char* scene = "Queda") {
    harness.reset();
    eng::testing::HarnessOptions o;
    o.assetsDir = LUMIRA_SOURCE_DIR "/tests/physics2d/assets";
    o.dt = dt;
    o.boot = [](eng::Engine& e, const std::filesystem::path&) {
      eng::ui::registerComponents();
      eng::ui::UiSystem::install(e);
      eng::physics2d::registerComponents();
      eng::ComponentRegistry::instance().add<TriggerLog>("TriggerLog");
      eng::physics2d::Physics2D::install(e);
      e.setFactory(std::make_shared<eng::data::FileObjectFactory>(e.options().assetsDir));
    };
    harness = std::make_unique<eng::testing::Harness>(o);
    ASSERT_TRUE(harness->loadScene(scene));
  }

  GameObject& at(const char* path) {
    GameObject* o = harness->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  float y(const char* path) { return at(path).position().y; }
  TriggerLog& log(const char* path) { return *at(path).get<TriggerLog>(); }
  eng::physics2d::Body2D& body(const char* path) { return *at(path).get<eng::physics2d::Body2D>(); }

  std::unique_ptr<eng::testing::Harness> harness;
};

// Box2D integrates velocity first: after n steps of dt from rest a body has dropped
// g·scale·dt²·n(n+1)/2.
float drop(float gravityScale, int steps) {
  const float dt = 1.f / 60.f;
  return 9.81f * gravityScale * dt * dt * float(steps * (steps + 1)) / 2 *
         eng::physics2d::kPixelsPerMetre;
}

TEST_F(Physics2DTest, BodiesFallByTheirGravityScaleAndLandOnSolidShapes) {
  harness->step(30);
  struct Case {
    const char* path;
    float scale;
  };
  for (const Case& c : {Case{"Word", 1}, Case{"Stone", 2}, Case{"Feather", 0.5f}})
    EXPECT_NEAR(300 - y(c.path), drop(c.scale, 30), 0.05f) << c.path;
  EXPECT_FLOAT_EQ(y("Parked"), 300) << "a body not simulated stays";

  harness->advance(3);
  // The floor's top is at -290: the stone's centre rests one radius above it, the feather
  // half its height (boxes keep a skin of about a pixel each); the word is only a
  // trigger and falls on through.
  EXPECT_NEAR(y("Stone"), -265, 1);
  EXPECT_NEAR(y("Feather"), -270, 2);
  EXPECT_NEAR(body("Stone").velocity().y, 0, 1);
  EXPECT_LT(y("Word"), -1000);
}

TEST_F(Physics2DTest, AFallingWordEntersStaysInAndLeavesEachAreaOnce) {
  harness->advance(2);
  // The mouth spans y -50..50 and the word is 40 high: they overlap from y = 70 down to
  // y = -70, about 11 steps at ~7.6 m/s. The solid floor is an area to a trigger too.
  const int stays = log("Word").count("stay Mouth");
  EXPECT_GE(stays, 8);
  EXPECT_LE(stays, 14);
  const int onFloor = log("Word").count("stay Floor");
  EXPECT_GE(onFloor, 1);
  EXPECT_EQ(
      log("Word").folded(),
      (std::vector<std::string>{"enter Mouth", "stay x" + std::to_string(stays), "exit Mouth",
                                "enter Floor", "stay x" + std::to_string(onFloor), "exit Floor"}));
  // The basket hears the same, for its child Mouth, with the word as the other.
  EXPECT_EQ(log("Basket").folded(),
            (std::vector<std::string>{"enter Word@Mouth", "stay x" + std::to_string(stays),
                                      "exit Word@Mouth"}));
}

TEST_F(Physics2DTest, TheSimulatedSwitchParksAndReleasesABody) {
  eng::physics2d::Body2D& parked = body("Parked");
  harness->advance(1);
  EXPECT_FLOAT_EQ(y("Parked"), 300);

  // Switched on by name, as a scene's event binding would.
  ASSERT_TRUE(harness->call("Parked", "Body2D", "SetSimulated", eng::EventArg::ofBool(true)));
  harness->step(30);
  EXPECT_NEAR(300 - y("Parked"), drop(1, 30), 0.05f);
  EXPECT_LT(parked.velocity().y, -400);

  // Off again: it stops where it is and keeps its speed for later.
  parked.setSimulated(false);
  const float stoppedAt = y("Parked");
  const float speed = parked.velocity().y;
  harness->advance(0.5);
  EXPECT_FLOAT_EQ(y("Parked"), stoppedAt);
  parked.setSimulated(true);
  harness->step(1);
  EXPECT_NEAR(parked.velocity().y, speed - 9.81f * 100 / 60, 1);
}

TEST_F(Physics2DTest, SwitchingOffAShapeOrABodyEndsItsOverlapsAtOnce) {
  ASSERT_TRUE(harness->runUntil([&] { return log("Word").count("enter") == 1; }, 2));
  harness->step(2);
  auto* mouth = at("Basket/Mouth").get<eng::physics2d::BoxShape2D>();

  // The mouth switched off mid-overlap: both sides get their exit now, then nothing.
  ASSERT_TRUE(
      harness->call("Basket/Mouth", "BoxShape2D", "SetEnabled", eng::EventArg::ofBool(false)));
  EXPECT_EQ(log("Word").events.back(), "exit Mouth");
  EXPECT_EQ(log("Basket").events.back(), "exit Word@Mouth");
  const size_t heard = log("Word").events.size();
  harness->step(3);
  EXPECT_EQ(log("Word").events.size(), heard);

  // Back on while the word is still inside: it enters again at the next step.
  mouth->setEnabled(true);
  harness->step(1);
  EXPECT_EQ(log("Word").events.back(), "enter Mouth");

  // The word's body switched off: its trigger leaves the world with it.
  body("Word").setSimulated(false);
  EXPECT_EQ(log("Basket").events.back(), "exit Word@Mouth");
  harness->step(3);
  EXPECT_EQ(log("Basket").count("enter"), 2);
  EXPECT_EQ(log("Basket").events.back(), "exit Word@Mouth");
}

TEST_F(Physics2DTest, ADestroyedWordLeavesTheBasketWithAnExitToTheBasketOnly) {
  ASSERT_TRUE(harness->runUntil([&] { return log("Word").count("enter") == 1; }, 2));
  TriggerLog& wordLog = log("Word");
  const auto keep = at("Word").shared_from_this();  // to read its log afterwards
  const size_t wordHeard = wordLog.events.size();
  harness->engine().destroy(&at("Word"));
  harness->step(1);
  EXPECT_EQ(log("Basket").events.back(), "exit Word@Mouth");
  EXPECT_EQ(log("Basket").count("exit"), 1);
  EXPECT_EQ(wordLog.events.size(), wordHeard) << "the word was on its way out";
  harness->step(5);
  EXPECT_EQ(log("Basket").count("exit"), 1);
}

TEST_F(Physics2DTest, AMovedObjectCarriesItsShapesAndABodyFallsOnFromWhereItWasPut) {
  // The basket's mouth follows the basket: moved under the stone, it catches the stone.
  at("Basket").setPosition({400, 100, 0});
  harness->advance(1);
  EXPECT_EQ(log("Basket").count("enter Stone@Mouth"), 1);

  // A body put back at the top falls again from there, at the speed it had.
  GameObject& word = at("Word");
  word.setPosition({0, 300, 0});
  body("Word").setVelocity({0, 0});
  harness->step(1);
  EXPECT_NEAR(y("Word"), 300 - 9.81f * 100 / 3600, 0.5f);
}

// The steps follow the engine's clock: the same game time gives the same world, whatever
// the frame length, and a stopped clock stops physics.
TEST_F(Physics2DTest, ABrokenNumberPutsNoBodyOutOfTheWorld) {
  // A scene's broken number (a NaN position, an infinite speed) must not end the app.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject& stone = at("Stone");
  stone.localPosition = {nan, nan, 0};
  body("Stone").setVelocity({std::numeric_limits<float>::infinity(), 0});
  harness->step(3);
  EXPECT_TRUE(std::isfinite(body("Stone").velocity().x));
  EXPECT_TRUE(std::isfinite(y("Word"))) << "the rest of the world goes on";
}

TEST_F(Physics2DTest, StepsFollowTheSteppedClockSoRunsRepeat) {
  harness->advance(1.5);
  const float stone = y("Stone"), word = y("Word");
  const auto events = log("Basket").events;

  start(1.f / 30.f);  // two fixed steps a frame
  harness->advance(1.5);
  EXPECT_EQ(y("Stone"), stone);
  EXPECT_EQ(y("Word"), word);
  EXPECT_EQ(log("Basket").events, events);

  harness->engine().clock().timeScale = 0;
  harness->step(10);
  EXPECT_EQ(y("Stone"), stone);
}

// A UI piece falls in canvas pixels: its anchored position follows the body at each
// layout, and it lands in a target anchored to the bottom of the screen.
TEST_F(Physics2DTest, AUiPieceFallsInCanvasPixelsIntoATargetArea) {
  start(1.f / 60.f, "Pecas");
  auto* rect = at("Canvas/Piece").get<eng::ui::RectTransform>();
  harness->step(30);
  EXPECT_NEAR(rect->anchoredPosition.y, 200 - drop(1, 30), 0.05f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0);

  // The target's top edge is 140 px above the bottom, the piece's centre starts 560 up
  // (360 + 200) and is 40 high: they meet once it has dropped 400 px.
  ASSERT_TRUE(harness->runUntil([&] { return log("Canvas/Target").count("enter") == 1; }, 2));
  EXPECT_EQ(log("Canvas/Target").events.front(), "enter Piece");
  EXPECT_NEAR(rect->anchoredPosition.y, -200, 25);
}

}  // namespace
