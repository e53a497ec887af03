/*
 * Checks that eng::Random keeps to its bounds and spreads integers evenly, and that two engines
 * built with the same seed hand out the same numbers and fresh seeds.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/engine.h"

TEST(Random, RangesHoldTheirBoundsAndAreUniform) {
  eng::Random r(1);
  std::map<int, int> hist;
  for (int i = 0; i < 60000; ++i) {
    const int v = r.range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4);
    ++hist[v];
  }
  EXPECT_EQ(hist.size(), 6u);
  // 60000 draws over the six values -2 to 3 give 10000 each; chance alone strays by about 91 (one
  // standard deviation), well inside 500.
  for (auto& [v, n] : hist) EXPECT_NEAR(n, 10000, 500) << v;
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 3), 5);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
  }
}

TEST(Random, SeededEnginesRepeat) {
  eng::Engine a({{}, {}, 99});
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(a.random().range(0, 1000));
  const uint64_t freshA = a.freshSeed();
  eng::Engine b({{}, {}, 99});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.random().range(0, 1000), first[size_t(i)]);
  EXPECT_EQ(b.freshSeed(), freshA);
  EXPECT_NE(b.freshSeed(), freshA) << "each fresh generator gets its own seed";
}
