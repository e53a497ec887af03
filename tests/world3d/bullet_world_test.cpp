// Bullet's world is made with the first body and let go with the last: what a body sees
// must not change across that (gravity set before, ids, a world made again).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "physics3d/backend.h"

namespace {

using namespace eng::physics3d;

BodySpec ball(float y) {
  BodySpec s;
  s.position = {0, y, 0};
  s.shapes.push_back({ShapeSpec::Kind::Sphere, {}, 0.5f});
  return s;
}

float fallAfterOneSecond(Backend& b, BodyId id) {
  const float y0 = b.position(id).y;
  for (int i = 0; i < 60; ++i) b.step(1.f / 60);
  return y0 - b.position(id).y;
}

TEST(BulletWorld, GravitySetBeforeAnyBodyAndWorldsMadeAgainHoldForEveryBody) {
  auto b = makeBulletBackend();
  b->setGravity({0, -2, 0});
  b->step(1.f / 60);  // stepping an empty world does nothing
  EXPECT_TRUE(b->takeContacts().empty());

  const BodyId first = b->createBody(ball(100));
  EXPECT_NEAR(fallAfterOneSecond(*b, first), 1.0f, 0.1f) << "the gravity set before the world";
  b->destroyBody(first);  // the last body: the world goes

  b->setGravity({0, -8, 0});
  const BodyId second = b->createBody(ball(100));
  EXPECT_NE(second, first) << "a world made again never reuses an id";
  EXPECT_NEAR(fallAfterOneSecond(*b, second), 4.0f, 0.3f) << "the gravity set without a world";
  const BodyId third = b->createBody(ball(50));
  EXPECT_NE(third, second);
  b->destroyBody(second);
  EXPECT_GT(fallAfterOneSecond(*b, third), 3.5f) << "the world stays while a body is left";
}

// Whether a file whose name holds `part` is mapped into this process.
bool mapped(const std::string& part) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// The 2D screens never map Bullet: its module comes with the first 3D body, and the
// world it makes is Bullet's (a ball rests on a floor instead of falling through).
TEST(BulletWorld, TheFirstBodyLoadsBulletAndNothingBefore) {
#if !LUMIRA_BULLET_MODULE
  GTEST_SKIP() << "Bullet is linked in this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing loaded yet
  EXPECT_EXIT(
      {
        auto fail = [](const char* why) {
          std::fprintf(stderr, "%s\n", why);
          std::_Exit(1);
        };
        if (mapped("lumira2-bullet") || mapped("libBullet")) fail("mapped at start");
        auto b = makeBulletBackend();
        b->setGravity({0, -9.81f, 0});
        b->step(1.f / 60);
        if (mapped("lumira2-bullet") || mapped("libBullet")) fail("mapped before any body");
        BodySpec floor;
        floor.kind = BodyKind::Static;
        floor.shapes.push_back({ShapeSpec::Kind::Box, {10, 0.5f, 10}});
        b->createBody(floor);
        const BodyId ball1 = b->createBody(ball(1.2f));
        if (!mapped("lumira2-bullet") || !mapped("libBulletDynamics")) fail("not mapped after");
        for (int i = 0; i < 120; ++i) b->step(1.f / 60);
        if (b->position(ball1).y < 0.8f) fail("the ball fell through the floor");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
