// Bullet's world is made with the first body and let go with the last: what a body sees
// must not change across that (gravity set before, ids, a world made again).
#include <gtest/gtest.h>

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

}  // namespace
