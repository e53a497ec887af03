/*
 * Checks the easing curves and their names as plain functions, then the tween system inside an
 * engine stepped by hand. The engine tests share a fixture with an empty scene, one object and a
 * frame of 0.1 s, so frame counts read as time: five frames are half of a one-second tween. A test
 * makes a tween, runs frames, then reads the object or a variable written by the tween's setter.
 * Expected midpoints rely on the default ease being linear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/component.h"
#include "core/engine.h"
#include "support/temp_assets.h"
#include "tween/ease.h"
#include "tween/tween_system.h"

namespace {

using eng::tween::Ease;
using eng::tween::ease;
using eng::tween::easeFromName;

// The loop over the curves covers just what is listed here, so a new curve has to be added by hand
// to be checked.
constexpr Ease kAll[] = {Ease::Linear,       Ease::InSine,     Ease::OutSine,    Ease::InOutSine,
                         Ease::InQuad,       Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,
                         Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
                         Ease::InOutQuart,   Ease::InQuint,    Ease::OutQuint,   Ease::InOutQuint,
                         Ease::InExpo,       Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
                         Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
                         Ease::InOutElastic, Ease::InBack,     Ease::OutBack,    Ease::InOutBack,
                         Ease::InBounce,     Ease::OutBounce,  Ease::InOutBounce};

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousNearTheEnds) {
  for (Ease e : kAll) {
    SCOPED_TRACE(eng::tween::easeName(e));
    EXPECT_EQ(ease(e, 0), 0.f);
    EXPECT_EQ(ease(e, 1), 1.f);
    EXPECT_EQ(ease(e, -0.5f), 0.f) << "clamped below";
    EXPECT_EQ(ease(e, 1.5f), 1.f) << "clamped above";
    // No jump where the clamp takes over from the formula.
    EXPECT_NEAR(ease(e, 1e-4f), 0.f, 0.02f);
    // The tolerance leaves room for the circular curves, which are vertical at one end: InCirc at
    // 0.9999 is 1 - sqrt(1 - 0.9999²), about 0.986, already 0.014 away from 1.
    EXPECT_NEAR(ease(e, 1 - 1e-4f), 1.f, 0.02f);
    // The two halves of an in-out curve meet in the middle.
    EXPECT_NEAR(ease(e, 0.5f - 1e-4f), ease(e, 0.5f + 1e-4f), 0.05f);
    // Every name reads back as its curve.
    EXPECT_EQ(easeFromName(eng::tween::easeName(e)), e);
  }
}

TEST(Easing, KnownValuesOfTheStandardFormulas) {
  // Expected values are worked out by hand from the formulas. InOutQuint at 0.75 is 1 - (2 -
  // 1.5)^5 / 2 = 0.984375; InOutBounce at 0.25 is half of InBounce at 0.5, 0.234375 / 2.
  struct Case {
    Ease e;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 1.f / 32},
      {Ease::OutExpo, 0.5f, 1 - 1.f / 32},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << eng::tween::easeName(c.e) << " at " << c.t;
  // Clamping applies to t and not to the result, so code that takes an eased value must accept
  // numbers outside 0..1.
  EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.f) << "back overshoots past the end";
  EXPECT_LT(ease(Ease::InBack, 0.2f), 0.f) << "and pulls back before the start";
}

// Case of the first letter and underscores make no difference, and the Strong names mean the
// quintic curves. A name needs both a direction and a family: "easeInOut" and "quad" each lack one
// and give nullopt rather than a default.
TEST(Easing, SceneFileNames) {
  struct Case {
    const char* name;
    std::optional<Ease> expected;
  } cases[] = {
      {"linear", Ease::Linear},
      {"Linear", Ease::Linear},
      {"easeInQuad", Ease::InQuad},
      {"easeOutQuad", Ease::OutQuad},
      {"easeInOutBack", Ease::InOutBack},
      {"EaseInOutSine", Ease::InOutSine},
      {"ease_out_bounce", Ease::OutBounce},
      {"easeInStrong", Ease::InQuint},
      {"easeOutStrong", Ease::OutQuint},
      {"easeInOutStrong", Ease::InOutQuint},
      {"easeOutElastic", Ease::OutElastic},
      {"", std::nullopt},
      {"easeInOut", std::nullopt},
      {"easeSideways", std::nullopt},
      {"quad", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(easeFromName(c.name), c.expected) << '"' << c.name << '"';
  EXPECT_EQ(eng::tween::InOutStrong, Ease::InOutQuint);
}

class Waiter : public eng::Component {
 public:
  // The tween is taken by value so that the suspended routine holds its own reference to it; the
  // variable behind the raw pointer must outlive the routine.
  eng::Routine waitFor(std::shared_ptr<eng::tween::Tween> t, double* at) {
    co_await eng::until(t);
    *at = engine().clock().time;
  }
};

class Tweens : public ::testing::Test {
 protected:
  // The object is made after the scene is loaded, because a later load would end the tweens of the
  // scene it replaces.
  void SetUp() override {
    assets.scene("A", R"({ "objects": [] })");
    engine.setFactory(assets.factory());
    engine.scenes().loadNow("A");
    tweens = &eng::tween::TweenSystem::install(engine);
    obj = engine.createObject("Obj");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  const float dt = 0.1f;
  // Declared before the engine and so destroyed after it: the engine uses a factory that came from
  // these assets.
  test::TempAssets assets;
  eng::Engine engine{{{}, {}, 7}};
  eng::tween::TweenSystem* tweens = nullptr;
  eng::GameObject* obj = nullptr;
};

TEST_F(Tweens, MovesFromWhereTheObjectIsWhenItStartsAndLandsExactly) {
  auto t = tweens->moveLocal(obj, {10, 20, 30}, 1.f);
  EXPECT_EQ(&eng::tween::TweenSystem::install(engine), tweens) << "one system per engine";
  obj->localPosition = {0, 0, 10};  // moved again before the first step: the tween starts here
  frames(5);
  EXPECT_NEAR(obj->localPosition.x, 5, 1e-4);
  // Halfway from 10 to 30. A start read when the tween was made would be 0 and give 15 here.
  EXPECT_NEAR(obj->localPosition.z, 20, 1e-4);
  EXPECT_FALSE(t->done());
  frames(5);
  EXPECT_TRUE(t->done());
  // Exact equality on purpose: the last step must set the goal itself, not a value interpolated
  // from ten rounded time steps.
  EXPECT_EQ(obj->localPosition, eng::Vec3(10, 20, 30));
  // The system has let go of the finished tween, while the test's own pointer still answers
  // done().
  EXPECT_EQ(tweens->running(), 0u);
}

TEST_F(Tweens, DelayReadsTheStartLateAndCompletionRunsOnce) {
  obj->localScale = {1, 1, 1};
  int completed = 0;
  auto t = tweens->scaleLocal(obj, {3, 3, 3}, 0.4f);
  t->setDelay(0.3f).setEase(Ease::Linear).onComplete([&] { ++completed; });
  frames(2);
  EXPECT_FALSE(t->started());
  obj->localScale = {2, 2, 2};  // changed during the delay: that is the start
  frames(1);
  EXPECT_TRUE(t->started());
  // The third frame uses up the 0.3 s delay with nothing left over, so the tween has started but
  // not moved.
  EXPECT_EQ(obj->localScale.x, 2);
  frames(2);
  // Two frames are 0.2 of 0.4 s, half of the way from 2 to 3. From the old scale of 1 it would be
  // 2.
  EXPECT_NEAR(obj->localScale.x, 2.5, 1e-4);
  EXPECT_EQ(completed, 0);
  frames(2);
  EXPECT_EQ(obj->localScale.x, 3);
  EXPECT_EQ(completed, 1);
  frames(3);
  EXPECT_EQ(completed, 1);
}

// Even without a duration the work waits for a step; the jump and the completion then come in the
// same frame.
TEST_F(Tweens, ZeroDurationJumpsToTheEndOnItsFirstStep) {
  bool completed = false;
  auto t = tweens->moveWorld(obj, {7, 8, 9}, 0);
  t->onComplete([&] { completed = true; });
  EXPECT_EQ(obj->position(), eng::Vec3(0, 0, 0)) << "nothing happens before a step";
  frames(1);
  EXPECT_EQ(obj->position(), eng::Vec3(7, 8, 9));
  EXPECT_TRUE(completed);
}

TEST_F(Tweens, ATweenMadeDuringAFrameStartsCountingInTheNextOne) {
  // Made from a completion while the system steps: it must not take that frame's dt too.
  std::shared_ptr<eng::tween::Tween> second;
  auto first = tweens->value(obj, 0, 1, 0.2f, [](float) {});
  // Lies outside the tween's 0..1 range, so it still being there proves that the setter has not
  // run.
  float v = -1;
  first->onComplete([&] { second = tweens->value(obj, 0, 1, 1.f, [&](float x) { v = x; }); });
  frames(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(v, -1);
  // The first full step of the second tween gives 0.1; had it also taken the frame it was made in,
  // this would read 0.2.
  frames(1);
  EXPECT_NEAR(v, 0.1, 1e-5);
}

TEST_F(Tweens, PauseHoldsResumeGoesOnKillStopsOrCompletes) {
  float v = 0;
  auto t = tweens->value(obj, 0, 1, 1.f, [&](float x) { v = x; });
  frames(3);
  tweens->pauseTweensOf(obj);
  frames(5);
  EXPECT_NEAR(v, 0.3, 1e-5);
  EXPECT_TRUE(t->paused());
  tweens->resumeTweensOf(obj);
  frames(2);
  EXPECT_NEAR(v, 0.5, 1e-5);

  // Pausing the single tween must behave like pausing by target: the held frame adds nothing and
  // the next one goes from 0.5 to 0.6.
  t->pause();
  frames(1);
  t->resume();
  frames(1);
  EXPECT_NEAR(v, 0.6, 1e-5);

  int completed = 0;
  t->onComplete([&] { ++completed; });
  t->kill();
  frames(3);
  EXPECT_NEAR(v, 0.6, 1e-5) << "a plain kill stops where it is";
  EXPECT_TRUE(t->done());
  EXPECT_EQ(completed, 0);

  auto u = tweens->value(obj, 0, 5, 1.f, [&](float x) { v = x; });
  u->onComplete([&] { ++completed; });
  auto other = tweens->value(nullptr, 0, 1, 1.f, [](float) {});
  // No frame has run since u was made, so the jump to 5 and the completion happen inside this
  // call. The tween killed earlier has the same target and counter, and must not complete now.
  tweens->killTweensOf(obj, true);
  EXPECT_EQ(v, 5) << "a completing kill jumps to the end";
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(other->done()) << "tweens of other targets go on";
}

TEST_F(Tweens, PauseAllFreezesEveryTweenAndResumeAllLetsThemGoOn) {
  float a = 0, b = 0, c = 0;
  auto ta = tweens->value(obj, 0, 1, 1.f, [&](float x) { a = x; });
  auto tb = tweens->value(nullptr, 0, 1, 1.f, [&](float x) { b = x; });
  auto waiting = tweens->value(obj, 0, 1, 1.f, [&](float x) { c = x; });
  waiting->setDelay(0.5f);
  frames(3);
  tweens->pauseAll();
  auto later = tweens->value(nullptr, 0, 1, 0.2f, [](float) {});
  frames(5);
  EXPECT_NEAR(a, 0.3, 1e-5) << "a tween of an object holds";
  EXPECT_NEAR(b, 0.3, 1e-5) << "a free tween holds";
  EXPECT_EQ(c, 0) << "a delayed tween holds in its delay";
  EXPECT_TRUE(later->done()) << "a tween made after the pause runs";
  EXPECT_EQ(tweens->nextWakeUp(engine), std::nullopt) << "nothing paused wakes a frame";
  tweens->resumeAll();
  frames(2);
  EXPECT_NEAR(a, 0.5, 1e-5);
  EXPECT_NEAR(b, 0.5, 1e-5);
  // The delayed tween sets this count: 0.3 of its 0.5 s delay had passed before the pause, so it
  // needs 0.2 s more and then 1 s, twelve frames after the resume including the two above.
  frames(10);
  EXPECT_TRUE(ta->done() && tb->done() && waiting->done());
  EXPECT_EQ(c, 1);
}

TEST_F(Tweens, ADestroyedTargetStopsItsTweensQuietly) {
  bool completed = false;
  bool setAfterDestroy = false;
  bool destroyed = false;
  auto t = tweens->to(
      obj, 1.f, {1}, [] { return std::vector<float>{0}; },
      [&](const float*) { setAfterDestroy = destroyed; });
  t->onComplete([&] { completed = true; });
  frames(2);
  engine.destroy(obj);
  // Set after destroy() returns, so the setter records just the calls made in the frames that
  // follow.
  destroyed = true;
  // Two seconds, well past the 0.8 s the tween had left, so a late completion would show.
  frames(20);
  EXPECT_TRUE(t->done());
  EXPECT_FALSE(completed);
  EXPECT_FALSE(setAfterDestroy);
  EXPECT_EQ(tweens->running(), 0u);
}

TEST_F(Tweens, RealTimeTweensRunWhileGameTimeStands) {
  float game = 0, real = 0;
  // The returned pointers are dropped, so the system itself must keep running tweens alive.
  tweens->value(obj, 0, 1, 1.f, [&](float x) { game = x; });
  tweens->value(obj, 0, 1, 1.f, [&](float x) { real = x; })->setRealTime(true);
  engine.clock().timeScale = 0;
  frames(5);
  EXPECT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5, 1e-5);
}

TEST_F(Tweens, RotationInterpolatesEulerAnglesWithoutWrapping) {
  auto t = tweens->rotateWorld(obj, {0, 0, 360}, 1.f);
  frames(5);
  // w is the cosine of half the angle, 0 at 180 degrees. The absolute value is taken because a
  // quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::abs(obj->rotation().w), 0, 1e-4) << "half a full turn is 180 degrees";
  frames(2);
  EXPECT_NEAR(obj->localEuler().z, 252, 1e-2);
  frames(3);
  EXPECT_NEAR(std::abs(obj->rotation().w), 1, 1e-5);

  tweens->rotateWorld(obj, {0, 0, -90}, 1.f);
  frames(5);
  // Halfway from 0 to -90 is -45, read back as 315. Starting from 360 instead would give 135.
  EXPECT_NEAR(obj->localEuler().z, 315, 1e-2) << "from a full turn back by 45, not on by 315";
  // Finishes this turn, so that it cannot write over the rotation set next.
  frames(5);

  obj->setRotation(eng::eulerDegrees({0, 0, -10}));
  tweens->rotateWorld(obj, {0, 0, 10}, 1.f);
  frames(5);
  // The start counts as -10, which puts the middle at 0. The plain middle of 350 and 10 is 180,
  // where w would be 0.
  EXPECT_NEAR(std::abs(obj->rotation().w), 1, 1e-5) << "350 to 10 passes through 0";
}

TEST_F(Tweens, ARoutineAwaitsATween) {
  auto* w = engine.createObject("W")->add<Waiter>();
  double at = -1;
  auto t = tweens->moveLocal(obj, {1, 0, 0}, 0.5f);
  t->setDelay(0.2f);
  w->startRoutine(w->waitFor(t, &at));
  // Delay and duration make 0.7 s, seven frames: after six the routine still waits, and it must
  // resume in the very frame that ends the tween.
  frames(6);
  EXPECT_EQ(at, -1);
  frames(1);
  EXPECT_NEAR(at, 0.7, 1e-5);
  EXPECT_EQ(obj->localPosition.x, 1);
}

TEST_F(Tweens, AReplacedSceneTakesItsTweensAlong) {
  // With no target object to be destroyed, it is the scene change that has to end this tween, at
  // once and without a frame.
  auto t = tweens->value(nullptr, 0, 1, 5.f, [](float) {});
  engine.scenes().loadNow("A");
  EXPECT_TRUE(t->done());
  EXPECT_EQ(tweens->running(), 0u);
}

}  // namespace
