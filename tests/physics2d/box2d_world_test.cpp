// Box2D's world is made with the first body and let go with the last: gravity set before
// it, contacts ended by the last body and ids must all hold across that.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics2d/backend.h"

namespace {

using namespace eng::physics2d;

BodySpec at(float y, BodyKind kind = BodyKind::Dynamic) {
  BodySpec s;
  s.kind = kind;
  s.position = {0, y};
  return s;
}

ShapeSpec box(uint64_t user, bool sensor = false) {
  ShapeSpec s;
  s.user = user;
  s.sensor = sensor;
  return s;
}

float fallInOneSecond(Backend& b, BodyId id) {
  const float y0 = b.position(id).y;
  for (int i = 0; i < 60; ++i) b.step(1.f / 60);
  return y0 - b.position(id).y;
}

TEST(Box2DWorld, GravityContactsAndIdsHoldWhileTheWorldComesAndGoes) {
  auto b = makeBox2DBackend();
  b->setGravity({0, -2});
  b->step(1.f / 60);  // nothing to step
  const BodyId first = b->createBody(at(100));
  ASSERT_NE(b->createShape(first, box(1)), 0u);
  EXPECT_NEAR(fallInOneSecond(*b, first), 1.0f, 0.1f) << "the gravity set before the world";

  // A sensor over a body: their overlap ends when both go, the world with them.
  const BodyId area = b->createBody(at(b->position(first).y, BodyKind::Static));
  b->createShape(area, box(2, true));
  b->step(1.f / 60);
  auto begun = b->takeContacts();
  ASSERT_EQ(begun.size(), 1u);
  EXPECT_TRUE(begun[0].begin && begun[0].sensor);
  b->destroyBody(area);
  b->destroyBody(first);
  auto ended = b->takeContacts();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_FALSE(ended[0].begin);

  b->setGravity({0, -8});
  const BodyId again = b->createBody(at(100));
  EXPECT_GT(again, area) << "a world made again never reuses an id";
  b->createShape(again, box(3));
  EXPECT_NEAR(fallInOneSecond(*b, again), 4.0f, 0.3f) << "the gravity set without a world";
}

}  // namespace
