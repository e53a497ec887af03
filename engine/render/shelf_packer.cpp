#include "render/shelf_packer.h"

namespace eng::render {

std::optional<AtlasSpot> ShelfPacker::place(int w, int h) {
  if (w <= 0 || h <= 0 || w > size_ || h > height_) return std::nullopt;
  // The lowest shelf that is tall enough without wasting much of its height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.h >= h && s.h <= h + h / 3 + 4 && s.x + w <= size_ && (!best || s.h < best->h)) best = &s;
  if (!best) {
    if (nextY_ + h > height_) return std::nullopt;
    shelves_.push_back({nextY_, h, 0});
    nextY_ += h;
    best = &shelves_.back();
  }
  const AtlasSpot spot{best->x, best->y};
  best->x += w;
  return spot;
}

void ShelfPacker::reset() {
  shelves_.clear();
  nextY_ = 0;
}

}  // namespace eng::render
