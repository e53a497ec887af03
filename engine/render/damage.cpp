#include "render/damage.h"

#include <algorithm>
#include <unordered_map>

namespace eng::render {
namespace {

// Many small boxes are cheap to draw (the renderer cuts the commands to them), so
// pieces moving apart (confetti) are redrawn each where it is, not in one big box.
constexpr size_t kMaxBoxes = 96;
constexpr float kMergeGap = 16;           // pixels: boxes this close are drawn as one
constexpr float kWholeWindowShare = 0.5;  // beyond this share of the window, draw it all

bool near(const Box& a, const Box& b) {
  return a.x0 - kMergeGap < b.x1 && b.x0 - kMergeGap < a.x1 && a.y0 - kMergeGap < b.y1 &&
         b.y0 - kMergeGap < a.y1;
}

void include(std::vector<Box>& boxes, Box b) {
  if (b.empty()) return;
  // A merged box may now reach others: keep merging until none is near.
  for (auto it = boxes.begin(); it != boxes.end();) {
    if (near(*it, b)) {
      b.add(*it);
      boxes.erase(it);
      it = boxes.begin();
    } else {
      ++it;
    }
  }
  boxes.push_back(b);
}

Box boundsAt(const std::vector<Box>& bounds, size_t i) {
  return i < bounds.size() ? bounds[i] : Box{};
}

// Between the common start and end of two lists of different lengths (a turn of an
// exercise shows a mark, a label appears in the middle): each command is matched to the
// one its object drew at the same place among its own commands before. A match that
// looks the same and keeps the order of the matches before it changed no pixel; the rest
// are redrawn where they were and where they are. (Objects are only compared, never read.)
void matchBetween(const std::vector<DrawCmd>& a, const std::vector<Box>& aBounds, size_t a0,
                  size_t a1, const std::vector<DrawCmd>& b, const std::vector<Box>& bBounds,
                  size_t b0, size_t b1, std::vector<Box>& boxes) {
  std::unordered_map<const GameObject*, std::vector<size_t>> drewBefore;
  for (size_t i = a0; i < a1; ++i) drewBefore[a[i].source].push_back(i);
  std::unordered_map<const GameObject*, size_t> seen;
  std::vector<bool> kept(a1 - a0, false);
  size_t last = a0;  // the latest match so far: a later one must come after it
  bool any = false;
  for (size_t j = b0; j < b1; ++j) {
    const size_t nth = seen[b[j].source]++;
    const auto it = drewBefore.find(b[j].source);
    if (it != drewBefore.end() && nth < it->second.size()) {
      const size_t i = it->second[nth];
      if ((!any || i > last) && sameLook(a[i], b[j])) {
        kept[i - a0] = true;
        last = i;
        any = true;
        continue;
      }
    }
    include(boxes, boundsAt(bBounds, j));
  }
  for (size_t i = a0; i < a1; ++i)
    if (!kept[i - a0]) include(boxes, boundsAt(aBounds, i));
}

// The pixels a box over a and b covers beyond theirs (negative where they overlap).
float mergeCost(const Box& a, const Box& b) {
  Box u = a;
  u.add(b);
  return u.area() - a.area() - b.area();
}

}  // namespace

std::vector<Box> coverForCopies(const std::vector<Box>& boxes, float pixelCost, size_t most) {
  std::vector<Box> out;
  out.reserve(boxes.size());
  // Cheap merges first, as they come: confetti's many small boxes fold into a few here.
  for (Box b : boxes) {
    if (b.empty()) continue;
    for (size_t i = 0; i < out.size();) {
      if (mergeCost(out[i], b) <= pixelCost) {
        b.add(out[i]);
        out[i] = out.back();
        out.pop_back();
        i = 0;  // the grown box may now be cheap to merge with one seen before
      } else {
        ++i;
      }
    }
    out.push_back(b);
  }
  // Then the cheapest pair at a time while there are too many.
  while (out.size() > std::max<size_t>(most, 1)) {
    size_t bi = 0, bj = 1;
    float best = mergeCost(out[0], out[1]);
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j)
        if (const float c = mergeCost(out[i], out[j]); c < best) best = c, bi = i, bj = j;
    out[bi].add(out[bj]);
    out[bj] = out.back();
    out.pop_back();
  }
  return out;
}

void Box::add(const Box& b) {
  if (b.empty()) return;
  if (empty()) {
    *this = b;
    return;
  }
  x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
  x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
}

bool sameLook(const DrawCmd& a, const DrawCmd& b) {
  if (a.kind != b.kind || a.tint != b.tint) return false;
  for (int i = 0; i < 4; ++i)
    if (a.corners[i] != b.corners[i]) return false;
  switch (a.kind) {
    case DrawCmd::Kind::Sprite:
      return a.sprite == b.sprite && a.uv == b.uv && a.fill == b.fill &&
             a.fillAmount == b.fillAmount && a.fillOrigin == b.fillOrigin &&
             a.fillClockwise == b.fillClockwise;
    case DrawCmd::Kind::Panel:
      return a.radius == b.radius && a.borderWidth == b.borderWidth && a.border == b.border &&
             a.shadow == b.shadow && a.hollow == b.hollow;
    case DrawCmd::Kind::Text:
      return a.text == b.text && a.font == b.font && a.fontSize == b.fontSize &&
             a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.wrap == b.wrap && a.bold == b.bold &&
             a.lineSpacing == b.lineSpacing && a.lookScale == b.lookScale;
  }
  return false;
}

std::vector<Box> damage(const DrawList& before, const std::vector<Box>& beforeBounds,
                        const DrawList& after, const std::vector<Box>& afterBounds) {
  const Box window{0, 0, after.windowSize.x, after.windowSize.y};
  if (before.windowSize != after.windowSize || before.clearColor != after.clearColor)
    return {window};
  const auto& a = before.cmds;
  const auto& b = after.cmds;
  std::vector<Box> boxes;
  auto changed = [&](size_t i, size_t j) {
    include(boxes, boundsAt(beforeBounds, i));
    include(boxes, boundsAt(afterBounds, j));
  };
  if (a.size() == b.size()) {
    // The usual case: the same commands, some in a new colour or place.
    for (size_t i = 0; i < a.size(); ++i)
      if (!sameLook(a[i], b[i])) changed(i, i);
  } else {
    // Commands came or went: what lies between the common start and end changed.
    size_t head = 0;
    while (head < a.size() && head < b.size() && sameLook(a[head], b[head])) ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           sameLook(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
      ++tail;
    matchBetween(a, beforeBounds, head, a.size() - tail, b, afterBounds, head, b.size() - tail,
                 boxes);
  }
  float area = 0;
  for (Box& box : boxes) {
    box = {std::max(box.x0, 0.f), std::max(box.y0, 0.f), std::min(box.x1, window.x1),
           std::min(box.y1, window.y1)};
    area += box.area();
  }
  std::erase_if(boxes, [](const Box& box) { return box.empty(); });
  if (boxes.size() > kMaxBoxes || area > kWholeWindowShare * window.area()) return {window};
  return boxes;
}

}  // namespace eng::render
