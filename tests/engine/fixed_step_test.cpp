// The fixed-step phase: 60 steps per second of game time, whatever the frame length,
// none while time stands still, and no catching up after a long stall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/component.h"
#include "core/engine.h"
#include "support/temp_assets.h"

namespace {

class StepCounter : public eng::Component {
 public:
  int steps = 0;
  int updates = 0;
  std::vector<std::string> order;
  void fixedUpdate(float dt) override {
    EXPECT_FLOAT_EQ(dt, 1.f / 60.f);
    ++steps;
    order.push_back("fixed");
  }
  void update(float) override {
    ++updates;
    order.push_back("update");
  }
};

// An engine on an empty scene with one counter, started.
struct CountedEngine {
  CountedEngine() {
    assets.scene("Empty", R"({ "objects": [] })");
    engine.setFactory(assets.factory());
    engine.scenes().loadNow("Empty");
    counter = engine.createObject("Counter")->add<StepCounter>();
  }
  test::TempAssets assets;
  eng::Engine engine{{{}, {}, 7}};
  StepCounter* counter = nullptr;
};

struct Case {
  const char* what;
  float dt;
  int frames;
  float timeScale;
  int steps;
};

class FixedStep : public ::testing::TestWithParam<Case> {};

TEST_P(FixedStep, RunsAsManyStepsAsTheGameTimeHolds) {
  const Case& c = GetParam();
  CountedEngine e;
  eng::Engine& engine = e.engine;
  StepCounter* counter = e.counter;
  engine.frame(1.f / 60.f);  // starts the component
  counter->steps = 0;
  const uint64_t before = engine.clock().fixedStep;
  engine.clock().timeScale = c.timeScale;
  for (int i = 0; i < c.frames; ++i) engine.frame(c.dt);
  EXPECT_EQ(counter->steps, c.steps) << c.what;
  EXPECT_EQ(engine.clock().fixedStep - before, uint64_t(c.steps)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStep,
                         ::testing::Values(Case{"a step a frame at 60 Hz", 1.f / 60.f, 600, 1, 600},
                                           Case{"two a frame at 30 Hz", 1.f / 30.f, 300, 1, 600},
                                           Case{"some frames without a step at 144 Hz", 1.f / 144.f,
                                                1440, 1, 600},
                                           Case{"half speed", 1.f / 60.f, 600, 0.5f, 300},
                                           Case{"time stopped", 1.f / 60.f, 600, 0, 0},
                                           Case{"a stall is not caught up", 2.f, 1, 1, 15}));

TEST(FixedStepOrder, StepsComeBeforeTheFramesUpdate) {
  CountedEngine e;
  e.engine.frame(1.f / 30.f);
  e.engine.frame(1.f / 30.f);
  EXPECT_EQ(e.counter->order,
            (std::vector<std::string>{"fixed", "fixed", "update", "fixed", "fixed", "update"}))
      << "a component started in a frame takes that frame's steps";
}

}  // namespace
