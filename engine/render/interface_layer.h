#pragma once
// The 2D interface over a 3D world, kept in a picture of its own. The world is new every
// frame and the interface over it mostly is not (an airplane's instruments change a few
// labels a frame), yet drawn straight over each new world every panel, label and stick
// would be shaded again: on a software rasteriser that costs more than the world itself,
// as the interface's shader rounds corners, draws borders, shadows and fills. So the
// interface goes into this layer only where it changed (damage.h), and each frame the
// layer is laid over the world, only where it holds anything, by copying its texels.
//
//   bool fresh = layer.bind(w, h);   // draw into it: all of it when fresh, else the damage
//   ...                              // (cleared to transparent, premultiplied colour)
//   bindWindowTarget();
//   layer.lay(disjointCover(bounds, 6 / scale), list.windowSize);
//
// The layer holds a window-sized RGBA texture (3.5 MiB at 1280×720): drop() it when no
// world is drawn.
#include <epoxy/gl.h>

#include <vector>

#include "core/math.h"
#include "render/damage.h"

namespace eng::render {

// Rectangles covering every box given, none overlapping another (boxes closer than
// gap are merged into one): laid once each, no pixel of the layer is laid twice.
std::vector<Box> disjointCover(const std::vector<Box>& boxes, float gap);

class InterfaceLayer {
 public:
  InterfaceLayer() = default;
  InterfaceLayer(const InterfaceLayer&) = delete;
  InterfaceLayer& operator=(const InterfaceLayer&) = delete;
  ~InterfaceLayer();

  // Makes the layer the draw target, w × h pixels. True when what it held is gone (made
  // now, resized or dropped since): the whole interface must be drawn into it. False
  // with usable() false when the driver cannot make it.
  bool bind(int w, int h);
  bool usable() const { return !failed_; }
  // Lays the layer over the bound target (of the layer's size) within the boxes, in the
  // pixels of a list of listSize stretched over the layer (origin top left), each widened
  // by a pixel as the interface draws them: boxes must be more than 4 target pixels apart.
  void lay(const std::vector<Box>& boxes, Vec2 listSize);
  // Frees the texture; the next bind() makes it again.
  void drop();
  bool held() const { return fbo_ != 0; }

 private:
  bool makeProgram();

  GLuint fbo_ = 0, texture_ = 0;
  int w_ = 0, h_ = 0;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint size_ = -1, layer_ = -1;
  bool failed_ = false;
  std::vector<float> vertices_;
};

}  // namespace eng::render
