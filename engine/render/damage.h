#pragma once
// What changed between two frames, so a backend redraws only there: the pixels a
// command covers (its bounds, from the quad the backend drew for it) and the few
// rectangles covering every command that differs, appears or goes.
//
//   std::vector<Box> rects = damage(before, beforeBounds, after, afterBounds);
//   // empty: nothing changed; one box covering the list's window: draw it all
//
// Boxes are in the list's pixels (origin top left), half-open [x0, x1) x [y0, y1).
#include <vector>

#include "render/draw_list.h"

namespace eng::render {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  float area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
  void add(const Box& b);  // grows to cover b too
  bool operator==(const Box&) const = default;
};

// True when the two commands put the same pixels on screen (the source object aside).
bool sameLook(const DrawCmd& a, const DrawCmd& b);

// The rectangles to redraw; bounds[i] is what list.cmds[i] covered (empty: nothing).
// Near boxes are merged; once they would cover most of the window or be very many
// (or the window, its size or the clear colour changed) it is the whole window.
std::vector<Box> damage(const DrawList& before, const std::vector<Box>& beforeBounds,
                        const DrawList& after, const std::vector<Box>& afterBounds);

// Fewer, larger boxes covering every box given, for showing them: each box shown costs
// a fixed price (a copy to the window and a round trip to the display server) besides
// its pixels. Two boxes become one where that adds at most pixelCost pixels, and the
// cheapest pairs merge until no more than most are left.
std::vector<Box> coverForCopies(const std::vector<Box>& boxes, float pixelCost, size_t most);

}  // namespace eng::render
