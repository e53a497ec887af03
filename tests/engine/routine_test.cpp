/*
 * Checks when coroutines started on a component resume and when they are dropped. The fixture adds
 * a Runner to an empty scene and steps the engine in fixed frames of 1/60 s, so waits can be
 * counted in frames. A routine runs inside startRoutine up to its first wait and goes on in later
 * frames. Results come back through pointers to the test's locals, which must live as long as a
 * frame may still resume the routine.
 */
#include <gtest/gtest.h>

#include "core/component.h"
#include "core/engine.h"
#include "support/temp_assets.h"

namespace {

std::vector<std::string> events;

class Runner : public eng::Component {
 public:
  double mark(const char* what) {
    events.push_back(what);
    return engine().clock().time;
  }
  eng::Routine waits(double* t1, double* t2) {
    co_await eng::WaitSeconds{1.0};
    *t1 = mark("after 1 s");
    co_await eng::WaitRealSeconds{0.5};
    *t2 = mark("after 0.5 real s");
  }
  eng::Routine inner(int* out) {
    co_await eng::NextFrame{};
    co_await eng::WaitSeconds{0.25};
    *out = 42;
  }
  eng::Routine outer(int* out, bool* after) {
    co_await inner(out);
    *after = *out == 42;
  }
  eng::Routine forever(int* ticks) {
    for (;;) {
      ++*ticks;
      co_await eng::NextFrame{};
    }
  }
  eng::Routine untilFlag(bool* flag, bool* seen) {
    co_await eng::WaitUntil{[flag] { return *flag; }};
    *seen = true;
  }
  eng::Routine waitsForOther(eng::RoutineHandle h, bool* seen) {
    co_await h;
    *seen = true;
  }
  eng::Routine endOfFrame(std::vector<std::string>* log) {
    co_await eng::EndOfFrame{};
    log->push_back("end");
  }
  eng::Routine immediate(int* v) {
    *v = 1;
    co_return;
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    assets.scene("A", R"({ "objects": [] })");
    assets.scene("B", R"({ "objects": [] })");
    engine.setFactory(assets.factory());
    engine.scenes().loadNow("A");
    runner = engine.createObject("R")->add<Runner>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // The float nearest 1/60 lies slightly above it, so sixty steps add up to just over 1 s and
  // thirty to just over 0.5 s, not just under.
  const float dt = 1.f / 60.f;
  test::TempAssets assets;
  eng::Engine engine{{{}, {}, 7}};
  Runner* runner = nullptr;
};

TEST_F(Routines, GameTimeWaitsStopWithTimeScaleRealTimeWaitsDoNot) {
  double t1 = -1, t2 = -1;
  runner->startRoutine(runner->waits(&t1, &t2));
  frames(59);
  EXPECT_EQ(t1, -1) << "not before a full second";
  frames(1);
  EXPECT_NEAR(t1, 1.0, 1e-6);
  engine.clock().timeScale = 0;
  frames(29);
  EXPECT_EQ(t2, -1);
  frames(1);
  // mark returns game time, which stopped at 1.0, so t2 matches t1 although half a real second
  // went by.
  EXPECT_NEAR(t2, 1.0, 1e-6) << "real-time wait ended while game time stood still";
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
  int out = 0;
  bool after = false;
  runner->startRoutine(runner->outer(&out, &after));
  frames(1);
  EXPECT_FALSE(after);
  // NextFrame takes the one frame already run and 0.25 s takes 15 more, so 17 in all leave one to
  // spare.
  frames(16);
  EXPECT_EQ(out, 42);
  EXPECT_TRUE(after);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, StopWhenTheOwnerIsDestroyed) {
  int ticks = 0, nested = 0;
  bool after = false;
  runner->startRoutine(runner->forever(&ticks));
  runner->startRoutine(runner->outer(&nested, &after));
  frames(3);
  engine.destroy(runner->objectPtr());
  frames(1);
  // Sampled once a frame has followed destroy. The 30 frames after it outlast inner's 0.25 s wait,
  // so nested staying 0 shows that the awaited routine stopped too.
  const int at = ticks;
  frames(30);
  EXPECT_EQ(ticks, at);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, StopWhenTheSceneIsReplaced) {
  int ticks = 0;
  runner->startRoutine(runner->forever(&ticks));
  auto op = engine.scenes().loadAsync("B");
  frames(2);
  ASSERT_TRUE(op->done());
  EXPECT_EQ(engine.scene().name(), "B");
  const int at = ticks;
  frames(5);
  EXPECT_EQ(ticks, at);
}

TEST_F(Routines, ConditionsHandlesAndEndOfFrame) {
  bool flag = false, seen = false, otherDone = false;
  auto h = runner->startRoutine(runner->untilFlag(&flag, &seen));
  runner->startRoutine(runner->waitsForOther(h, &otherDone));
  frames(3);
  EXPECT_FALSE(seen);
  flag = true;
  frames(1);
  EXPECT_TRUE(seen);
  frames(1);
  EXPECT_TRUE(otherDone);

  std::vector<std::string> log;
  runner->startRoutine(runner->endOfFrame(&log));
  EXPECT_TRUE(log.empty());
  frames(1);
  EXPECT_EQ(log.size(), 1u);

  int v = 0;
  EXPECT_FALSE(runner->startRoutine(runner->immediate(&v))) << "finished at once: no handle";
  EXPECT_EQ(v, 1);
}

TEST_F(Routines, StoppingOneRoutineLeavesTheOthers) {
  int a = 0, b = 0;
  auto ha = runner->startRoutine(runner->forever(&a));
  runner->startRoutine(runner->forever(&b));
  frames(2);
  runner->stopRoutine(ha);
  frames(2);
  // a counts once at the start and once in each of two frames, then stays at 3; b runs two frames
  // longer and reaches 5.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
}

}  // namespace
