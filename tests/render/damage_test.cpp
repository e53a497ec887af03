// What a frame redraws: the boxes of the commands that changed, appeared or went, in
// both frames, merged when near, the whole window once they would cover most of it.
#include "render/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Color;
using eng::render::Box;
using eng::render::DrawCmd;
using eng::render::DrawList;

DrawCmd quad(float x, float y, float w, float h) {
  DrawCmd c;
  c.corners[0] = {x, y}, c.corners[1] = {x + w, y}, c.corners[2] = {x + w, y + h};
  c.corners[3] = {x, y + h};
  c.tint = Color{1, 1, 1, 1};
  return c;
}

// A screen of buttons in a row, each 100 wide, 200 apart; bounds are the quads.
struct Frame {
  DrawList list;
  std::vector<Box> bounds;
  void add(DrawCmd c) {
    bounds.push_back({c.corners[0].x, c.corners[0].y, c.corners[2].x, c.corners[2].y});
    list.cmds.push_back(std::move(c));
  }
};
Frame buttons() {
  Frame f;
  f.list.windowSize = {1280, 720};
  for (int i = 0; i < 6; ++i) f.add(quad(200.f * i, 100, 100, 50));
  return f;
}

std::vector<Box> pieces(int n) {
  std::vector<Box> out;
  for (int i = 0; i < n; ++i)
    out.push_back({60.f * i, 400.f + 10 * (i % 3), 60.f * i + 20, 420.f + 10 * (i % 3)});
  return out;
}

TEST(Damage, RedrawsWhatChangedInBothFrames) {
  const Box whole{0, 0, 1280, 720};
  struct Case {
    const char* what;
    std::function<void(Frame&)> change;
    std::vector<Box> want;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Frame&) {}, {}},
      {"a button's tint", [](Frame& f) { f.list.cmds[2].tint.r = 0.9f; }, {{400, 100, 500, 150}}},
      {"a button moved: where it was and where it is",
       [](Frame& f) {
         f.list.cmds[0] = quad(10, 100, 100, 50);
         f.bounds[0] = {10, 100, 110, 150};
       },
       {{0, 100, 110, 150}}},
      {"two far apart stay two",
       [](Frame& f) {
         f.list.cmds[0].tint.g = 0.5f;
         f.list.cmds[5].tint.g = 0.5f;
       },
       {{0, 100, 100, 150}, {1000, 100, 1100, 150}}},
      {"a text changes",
       [](Frame& f) {
         f.list.cmds[1].kind = f.list.cmds[3].kind = DrawCmd::Kind::Text;
         f.list.cmds[3].text = "new";
       },
       // cmd 1 became text too: a kind changes what is drawn
       {{200, 100, 300, 150}, {600, 100, 700, 150}}},
      {"a command added at the end",
       [](Frame& f) { f.add(quad(40, 400, 20, 20)); },
       {{40, 400, 60, 420}}},
      {"the clear colour",
       [](Frame& f) {
         f.list.clearColor = Color{1, 0, 0, 1};
       },
       {whole}},
      {"the window size",
       [](Frame& f) {
         f.list.windowSize = {1280, 721};
       },
       {{0, 0, 1280, 721}}},
      {"a panel over most of the window", [](Frame& f) { f.add(quad(0, 0, 1200, 700)); }, {whole}},
      {"confetti: small pieces apart stay apart, not one box round them all",
       [](Frame& f) {
         for (int i = 0; i < 20; ++i) f.add(quad(60.f * i, 400.f + 10 * (i % 3), 20, 20));
       },
       pieces(20)},
      {"so many pieces that drawing it all is cheaper",
       [](Frame& f) {
         for (int i = 0; i < 200; ++i) f.add(quad(60.f * (i % 20), 250.f + 40 * (i / 20), 20, 20));
       },
       {whole}},
  };
  for (const Case& c : cases) {
    const Frame before = buttons();
    Frame after = buttons();
    c.change(after);
    EXPECT_EQ(eng::render::damage(before.list, before.bounds, after.list, after.bounds), c.want)
        << c.what;
  }
}

TEST(Damage, ACommandThatGoesIsRedrawnWhereItWasAndNearBoxesMerge) {
  const Frame before = buttons();
  Frame after = buttons();
  after.list.cmds.erase(after.list.cmds.begin() + 1);
  after.bounds.erase(after.bounds.begin() + 1);
  // Every later command shifts down a slot, but only button 1 is gone: the rest are equal.
  EXPECT_EQ(eng::render::damage(before.list, before.bounds, after.list, after.bounds),
            (std::vector<Box>{{200, 100, 300, 150}}));

  Frame near = buttons();
  near.list.cmds[0].tint.b = 0.2f;
  near.list.cmds.back() = quad(110, 100, 30, 50);  // right next to button 0
  near.bounds.back() = {110, 100, 140, 150};
  const auto boxes = eng::render::damage(before.list, before.bounds, near.list, near.bounds);
  ASSERT_EQ(boxes.size(), 2u) << "button 0 and its new neighbour merge; button 5's old place";
  EXPECT_EQ(boxes[0], (Box{1000, 100, 1100, 150}));
  EXPECT_EQ(boxes[1], (Box{0, 100, 140, 150}));
}

// A turn of an exercise shows a new label in the middle of the list while something else
// changes further on: only those two are redrawn, not every command between them; a
// command whose object now draws it after another it used to be drawn before is
// redrawn too (where they overlap, the order of drawing shows).
TEST(Damage, CommandsAreMatchedByTheObjectThatDrewThem) {
  static char objects[8];  // stand-ins: sources are compared, never read
  auto source = [](int i) { return reinterpret_cast<const eng::GameObject*>(&objects[i]); };
  auto frame = [&] {
    Frame f = buttons();
    for (int i = 0; i < 6; ++i) f.list.cmds[i].source = source(i);
    return f;
  };
  const Frame before = frame();

  Frame after = frame();
  DrawCmd label = quad(220, 300, 60, 30);
  label.source = source(7);
  after.list.cmds.insert(after.list.cmds.begin() + 1, label);
  after.bounds.insert(after.bounds.begin() + 1, Box{220, 300, 280, 330});
  after.list.cmds[5].tint.r = 0.5f;  // button 4
  EXPECT_EQ(eng::render::damage(before.list, before.bounds, after.list, after.bounds),
            (std::vector<Box>{{220, 300, 280, 330}, {800, 100, 900, 150}}));

  Frame swapped = frame();
  std::swap(swapped.list.cmds[1], swapped.list.cmds[3]);
  std::swap(swapped.bounds[1], swapped.bounds[3]);
  swapped.list.cmds.push_back(label);
  swapped.bounds.push_back({220, 300, 280, 330});
  const auto boxes = eng::render::damage(before.list, before.bounds, swapped.list, swapped.bounds);
  auto covers = [&](const Box& want) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
      return b.x0 <= want.x0 && b.y0 <= want.y0 && b.x1 >= want.x1 && b.y1 >= want.y1;
    });
  };
  EXPECT_TRUE(covers({200, 100, 300, 150}) || covers({600, 100, 700, 150}))
      << "a button drawn out of its order kept its old pixels";
  EXPECT_TRUE(covers({220, 300, 280, 330})) << "the new label";
}

// Showing a frame: every changed box is still shown, near small ones go in one copy, far
// big ones stay apart (one box over both would copy most of the window), and scattered
// pieces come to no more copies than allowed.
TEST(Damage, CopiesCoverEveryBoxInFewerLargerOnes) {
  using eng::render::coverForCopies;
  auto coveredBy = [](const std::vector<Box>& boxes, const std::vector<Box>& copies) {
    for (const Box& b : boxes)
      if (!b.empty() && std::none_of(copies.begin(), copies.end(), [&](const Box& c) {
            return c.x0 <= b.x0 && c.y0 <= b.y0 && c.x1 >= b.x1 && c.y1 >= b.y1;
          }))
        return false;
    return true;
  };
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    size_t copies;
  };
  std::vector<Box> confetti;
  for (int i = 0; i < 80; ++i) {
    const float x = static_cast<float>(i * 97 % 1200), y = static_cast<float>(i * 53 % 700);
    confetti.push_back({x, y, x + 14, y + 14});
  }
  const Case cases[] = {
      {"nothing changed", {}, 0},
      {"two pieces side by side", {{100, 100, 114, 114}, {130, 100, 144, 114}}, 1},
      {"two big panels far apart", {{0, 0, 400, 300}, {800, 400, 1280, 720}}, 2},
      {"an empty box is not copied", {{0, 0, 400, 300}, {500, 500, 500, 600}}, 1},
      {"confetti over the window", confetti, 6},
  };
  for (const Case& c : cases) {
    const auto copies = coverForCopies(c.boxes, 32 * 1024, 6);
    EXPECT_TRUE(coveredBy(c.boxes, copies)) << c.what;
    if (c.copies == 6)
      EXPECT_LE(copies.size(), 6u) << c.what;
    else
      EXPECT_EQ(copies.size(), c.copies) << c.what;
  }
}

}  // namespace
