#pragma once
// Places rectangles in a square texture, row by row ("shelves"); used for the text
// atlas so that every label of a frame is drawn from one texture. Nothing is freed
// one by one: when full, the owner resets the whole atlas.
#include <optional>
#include <vector>

namespace eng::render {

struct AtlasSpot {
  int x = 0, y = 0;
};

class ShelfPacker {
 public:
  explicit ShelfPacker(int size) : size_(size), height_(size) {}
  // A texture size wide and height tall (it may grow taller later: setHeight).
  ShelfPacker(int size, int height) : size_(size), height_(height) {}
  int size() const { return size_; }
  int height() const { return height_; }
  // Top-left corner for a w × h rectangle, or nothing when it does not fit.
  std::optional<AtlasSpot> place(int w, int h);
  void reset();
  // A taller texture: what is placed stays where it is.
  void setHeight(int height) { height_ = height; }

 private:
  struct Shelf {
    int y, h, x;
  };
  int size_;
  int height_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace eng::render
