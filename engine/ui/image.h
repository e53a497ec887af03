#pragma once
// Pictures: Image draws a sprite (or a plain colour without one), optionally filled
// part way (health bars, radial timers); RawImage draws a texture through a UV window.
#include <optional>
#include <string>

#include "core/reflect.h"
#include "ui/graphic.h"

namespace eng::ui {

class Image : public Graphic {
 public:
  SpriteRef sprite;
  std::string fillMethod = "none";  // "none", "horizontal", "vertical", "radial"
  float fillAmount = 1;
  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3
  // left
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void reflect(Reflector& r) override;
  void draw(DrawContext& ctx) override;
  bool hasContent() const override;

  render::FillMethod fill() const;
  // The sprite's size in pixels (from its PNG header), when known.
  std::optional<Vec2> nativeSize() const;
  // Sizes the rectangle to the sprite's pixels (one canvas unit per pixel).
  void setNativeSize();

 private:
  // The size found for sizedSprite_: a preserveAspect draw looks it up once, not per frame.
  mutable std::string sizedSprite_;
  mutable std::optional<Vec2> nativeSize_;
};

class RawImage : public Graphic {
 public:
  TextureRef texture;
  Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates

  void reflect(Reflector& r) override;
  void draw(DrawContext& ctx) override;

  // The pixel size of the part of the texture shown (its PNG size times the UV window's),
  // when known.
  std::optional<Vec2> nativeSize() const;
  // Sizes the rectangle to those pixels (one canvas unit per pixel, before the object's
  // scale): a picture shown at its own size, made smaller or larger by scaling the object.
  void setNativeSize();
};

}  // namespace eng::ui
