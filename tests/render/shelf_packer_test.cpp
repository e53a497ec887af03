/*
 * Fills a 256 px square atlas with up to 1000 boxes of mixed sizes, checks every accepted spot
 * against the edges and the earlier boxes, then checks refusals and a reset.
 */
#include "render/shelf_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng::render {
namespace {

struct Box {
  int x, y, w, h;
};

// Touching edges do not count: a box ending at x 10 beside one starting at x 10 gives 10 < 10,
// false.
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPacker, PlacesWithoutOverlapUntilFullThenResets) {
  ShelfPacker packer(256);
  std::vector<Box> placed;
  int area = 0;
  for (int i = 0; i < 1000; ++i) {
    const int w = 10 + (i * 37) % 90, h = 8 + (i * 13) % 30;
    const auto spot = packer.place(w, h);
    if (!spot) continue;
    const Box b{spot->x, spot->y, w, h};
    ASSERT_GE(b.x, 0);
    ASSERT_GE(b.y, 0);
    ASSERT_LE(b.x + w, 256);
    ASSERT_LE(b.y + h, 256);
    for (const Box& o : placed) ASSERT_FALSE(overlap(b, o)) << i;
    placed.push_back(b);
    area += w * h;
  }
  EXPECT_GT(area, 256 * 256 / 2) << "the atlas is mostly wasted";
  // With over 32768 of the 65536 px taken, 200 x 200 = 40000 px cannot be free.
  EXPECT_FALSE(packer.place(200, 200).has_value());
  EXPECT_FALSE(packer.place(257, 1).has_value());
  packer.reset();
  const auto first = packer.place(200, 200);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->x, 0);
  EXPECT_EQ(first->y, 0);
}

}  // namespace
}  // namespace eng::render
