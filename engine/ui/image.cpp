/*
 * Turns sprite and texture settings into one sprite draw command per graphic, tinted with the
 * graphic's final colour. Image adds part-way filling and fitting to the picture's proportions,
 * RawImage a window of texture coordinates. Both get pixel sizes from spriteSize, which may find
 * nothing; drawing then uses the whole rectangle and setNativeSize leaves the object as it was.
 */
#include "ui/image.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "ui/choice.h"
#include "ui/rect_transform.h"
#include "ui/sprite_size.h"

namespace eng::ui {

void Image::reflect(Reflector& r) {
  field(r, "sprite", sprite);
  reflectGraphic(r);
  field(r, "fillMethod", fillMethod);
  checkChoice("Image", "fillMethod", fillMethod,
              {"none", "horizontal", "vertical", "radial", "radial360"});
  field(r, "fillAmount", fillAmount);
  field(r, "fillOrigin", fillOrigin);
  field(r, "fillClockwise", fillClockwise);
  field(r, "preserveAspect", preserveAspect);
}

render::FillMethod Image::fill() const {
  if (fillMethod == "horizontal") return render::FillMethod::Horizontal;
  if (fillMethod == "vertical") return render::FillMethod::Vertical;
  // Both radial names give the same fill, and a name not listed here draws the whole picture.
  if (fillMethod == "radial" || fillMethod == "radial360") return render::FillMethod::Radial360;
  return render::FillMethod::None;
}

// An amount of zero or less makes a filled image invisible through visible(), while an unfilled
// one ignores fillAmount.
bool Image::hasContent() const { return fill() == render::FillMethod::None || fillAmount > 0; }

std::optional<Vec2> Image::nativeSize() const {
  // The cache is keyed by sprite name, so changing the sprite triggers a new lookup. A failed
  // lookup leaves nativeSize_ empty and is tried again on the next call.
  if (nativeSize_ && sizedSprite_ == sprite.name) return nativeSize_;
  // Only a size found is kept: a picture not there yet may be built later.
  nativeSize_ = spriteSize(sprite.name);
  sizedSprite_ = sprite.name;
  return nativeSize_;
}

void Image::setNativeSize() {
  auto size = nativeSize();
  auto* rt = objectPtr() ? object().get<RectTransform>() : nullptr;
  if (!size || !rt) {
    if (!size) log::warn("Image: no size known for sprite '" + sprite.name + "'");
    return;
  }
  // With the anchors together sizeDelta is the full size; with stretched anchors it would be added
  // to the span between them.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = *size;
}

void Image::draw(DrawContext& ctx) {
  Rect r = ctx.frame.rect;
  if (preserveAspect && !sprite.empty())
    if (auto n = nativeSize(); n && r.size.x > 0 && r.size.y > 0) {
      // Fit the picture inside, centred, without stretching it.
      const float k = std::min(r.size.x / n->x, r.size.y / n->y);
      // A 200 by 100 picture in a 100 by 100 rectangle gets k = 0.5 and is drawn 100 by 50, with
      // 25 free above and below.
      const Vec2 size = *n * k;
      r = {r.center() - size * 0.5f, size};
    }
  auto& c = ctx.add(render::DrawCmd::Kind::Sprite, r);
  c.tint = drawColor(ctx.frame.alpha);
  c.sprite = sprite.name;
  c.fill = fill();
  c.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
  c.fillOrigin = fillOrigin;
  c.fillClockwise = fillClockwise;
}

void RawImage::reflect(Reflector& r) {
  field(r, "texture", texture);
  reflectGraphic(r);
  field(r, "uvRect", uvRect);
}

std::optional<Vec2> RawImage::nativeSize() const {
  auto size = spriteSize(texture.name);
  if (!size) return std::nullopt;
  // A negative window width or height still covers that many pixels, hence the absolute values:
  // 256 pixels with a width of -0.5 give 128.
  return Vec2{size->x * std::abs(uvRect.z), size->y * std::abs(uvRect.w)};
}

void RawImage::setNativeSize() {
  auto size = nativeSize();
  auto* rt = objectPtr() ? object().get<RectTransform>() : nullptr;
  if (!size || !rt) {
    if (!size) log::warn("RawImage: no size known for texture '" + texture.name + "'");
    return;
  }
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = *size;
}

void RawImage::draw(DrawContext& ctx) {
  auto& c = ctx.add(render::DrawCmd::Kind::Sprite, ctx.frame.rect);
  c.tint = drawColor(ctx.frame.alpha);
  c.sprite = texture.name;
  // The command takes two corners, not a size: {0.25, 0, 0.5, 1} becomes {0.25, 0, 0.75, 1}.
  c.uv = {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
}

}  // namespace eng::ui
