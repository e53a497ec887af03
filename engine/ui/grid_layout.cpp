/*
 * Turns the list of usable children into a column and row count, measures the block those cells
 * cover, aligns that block inside the padded rectangle and then writes each child's anchors, size
 * and position. Every step works from the child count, so hidden or destroyed children leave no
 * gap. Positions are computed downwards from the top-left corner and converted to the anchors'
 * upward y at the end.
 */
#include "ui/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/choice.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace eng::ui {

void GridLayoutGroup::reflect(Reflector& r) {
  field(r, "padding", padding);
  field(r, "cellSize", cellSize);
  field(r, "spacing", spacing);
  field(r, "startCorner", startCorner);
  field(r, "startAxis", startAxis);
  field(r, "constraint", constraint);
  checkChoice("GridLayoutGroup", "startCorner", startCorner,
              {"upper-left", "upper-right", "lower-left", "lower-right"});
  checkChoice("GridLayoutGroup", "startAxis", startAxis, {"horizontal", "vertical"});
  checkChoice("GridLayoutGroup", "constraint", constraint,
              {"flexible", "fixedColumnCount", "fixedRowCount"});
  field(r, "constraintCount", constraintCount);
  field(r, "childAlignment", childAlignment);
}

void GridLayoutGroup::arrange(const Rect& rect) {
  std::vector<RectTransform*> cells;
  for (auto& ch : object().children())
    if (ch->activeSelf() && !ch->destroyed())
      if (auto* rt = ch->get<RectTransform>()) cells.push_back(rt);
  const int n = int(cells.size());
  if (n == 0) return;

  const float innerW = rect.size.x - padding.x - padding.y;
  const float innerH = rect.size.y - padding.z - padding.w;
  const bool rowsFirst = startAxis != "vertical";
  auto fit = [](float room, float cell, float gap) {
    // n cells have n - 1 gaps, so one gap is added to the room before dividing: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps a rounding error from
    // turning an exact 3 into 2, and the minimum of 1 keeps the divisions below away from zero.
    return std::max(1, int(std::floor((room + gap) / (cell + gap) + 1e-3f)));
  };
  int cols = 1, rows = 1;
  const int fixed = std::max(1, constraintCount);
  if (constraint == "fixedColumnCount") {
    cols = fixed;
    // Rounds up, so a part-filled last row counts: 7 children in 3 columns need 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == "fixedRowCount") {
    rows = fixed;
    cols = (n + rows - 1) / rows;
  } else if (rowsFirst) {
    cols = fit(innerW, cellSize.x, spacing.x);
    rows = (n + cols - 1) / cols;
  } else {
    rows = fit(innerH, cellSize.y, spacing.y);
    cols = (n + rows - 1) / rows;
  }
  // Cells actually used in each direction (a short list does not span the grid).
  const int usedX = rowsFirst ? std::min(cols, n) : (n + rows - 1) / rows;
  // The filling order can leave part of a fixed count empty: 5 children with 4 fixed rows get 2
  // columns, and filling row by row then uses just 3 of the 4 rows. Aligning by the used cells
  // keeps the visible block centred.
  const int usedY = rowsFirst ? (n + cols - 1) / cols : std::min(rows, n);

  const float blockW = float(usedX) * cellSize.x + float(usedX - 1) * spacing.x;
  const float blockH = float(usedY) * cellSize.y + float(usedY - 1) * spacing.y;
  render::HAlign h;
  render::VAlign v;
  parseAlignment(childAlignment, h, v);
  const float fx = h == render::HAlign::Left ? 0.f : h == render::HAlign::Center ? 0.5f : 1.f;
  const float fy = v == render::VAlign::Top ? 0.f : v == render::VAlign::Middle ? 0.5f : 1.f;
  // A block larger than the inner room makes the difference negative, so a centred block sticks
  // out equally on both sides.
  const float left0 = padding.x + (innerW - blockW) * fx;
  const float top0 = padding.z + (innerH - blockH) * fy;
  const bool fromRight = startCorner.find("right") != std::string::npos;
  const bool fromBottom = startCorner.find("lower") != std::string::npos ||
                          startCorner.find("bottom") != std::string::npos;

  for (int i = 0; i < n; ++i) {
    int x = rowsFirst ? i % cols : i / rows;
    int y = rowsFirst ? i / cols : i % rows;
    // Mirrors within the used cells, not the full grid: with 3 used columns the first child lands
    // in column 2.
    if (fromRight) x = usedX - 1 - x;
    if (fromBottom) y = usedY - 1 - y;
    const float left = left0 + float(x) * (cellSize.x + spacing.x);
    const float top = top0 + float(y) * (cellSize.y + spacing.y);
    RectTransform* c = cells[size_t(i)];
    // Both anchors sit at the parent's top-left, so the size is exactly the cell and y is negative
    // going down. The pivot shifts the point: a centred pivot in a 100 by 100 cell at the corner
    // gives (50, -50).
    c->anchorMin = c->anchorMax = {0, 1};
    c->sizeDelta = cellSize;
    c->anchoredPosition = {left + c->pivot.x * cellSize.x, -(top + (1 - c->pivot.y) * cellSize.y)};
  }
}

}  // namespace eng::ui
