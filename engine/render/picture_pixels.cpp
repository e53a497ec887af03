/*
 * Decodes a PNG row by row into tightly packed RGBA, and shrinks pixel data by filtering. The
 * resampling steps share bilinearTap(), which picks two neighbours and a weight along one axis;
 * resampleRow() uses it across a row, and halveLevel() uses it down the rows. Halving updates the
 * caller's size, so repeated calls can walk down a chain of levels.
 */
#include "render/picture_pixels.h"

#include <algorithm>
#include <cmath>

#include "render/png_rows.h"

namespace eng::render {

std::optional<PicturePixels> readPicture(const std::filesystem::path& file, std::string* error) {
  auto rows = PngRows::open(file);
  if (!rows) {
    if (error) *error = "not a PNG read a row at a time";
    return std::nullopt;
  }
  return readPicture(*rows, error);
}

std::optional<PicturePixels> readPicture(PngRows& r, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<PicturePixels> {
    if (error) *error = why;
    return std::nullopt;
  };
  PngRows* rows = &r;
  PicturePixels pic{rows->width(), rows->height(), {}};
  pic.rgba.resize(static_cast<size_t>(pic.w) * pic.h * 4);
  const size_t pitch = static_cast<size_t>(pic.w) * 4;
  // Scratch space for one RGB row; four-channel rows decode straight into the picture and leave it
  // empty.
  std::vector<uint8_t> rgb(rows->channels() == 3 ? rows->rowBytes() : 0);
  for (int y = 0; y < pic.h; ++y) {
    uint8_t* out = &pic.rgba[y * pitch];
    if (rows->channels() == 4) {
      if (!rows->next(out)) return fail("damaged");
      continue;
    }
    // Opaque rows come as RGB: their colours are premultiplied already.
    if (!rows->next(rgb.data())) return fail("damaged");
    for (int x = 0; x < pic.w; ++x) {
      out[x * 4] = rgb[x * 3], out[x * 4 + 1] = rgb[x * 3 + 1], out[x * 4 + 2] = rgb[x * 3 + 2];
      out[x * 4 + 3] = 255;
    }
  }
  return pic;
}

// The clamp repeats the edge texel. With size 4, a position of 2.5 gives texels 2 and 3 with
// weight 0.5, and 3.2 gives texel 3 twice with weight 0.
void bilinearTap(float at, int size, int& i0, int& i1, float& f) {
  const float x = std::clamp(at, 0.f, static_cast<float>(size - 1));
  i0 = static_cast<int>(x);
  i1 = std::min(i0 + 1, size - 1);
  f = x - static_cast<float>(i0);
}

void resampleRow(const uint8_t* r0, const uint8_t* r1, float fy, int srcW, int bpp, int w,
                 uint8_t* out) {
  const float kx = static_cast<float>(srcW) / w;
  for (int x = 0; x < w; ++x) {
    int x0, x1;
    float fx;
    // The half texel offsets line up pixel centres, not corners. From 4 texels to 2, kx is 2 and
    // output 0 samples at 0.5, midway between texels 0 and 1.
    bilinearTap((x + 0.5f) * kx - 0.5f, srcW, x0, x1, fx);
    uint8_t* o = out + static_cast<size_t>(x) * 4;
    // Output pixels are four bytes apart whatever bpp is; with bpp 3 the fourth byte keeps what
    // the caller put there.
    for (int k = 0; k < bpp; ++k) {
      const float top = r0[x0 * bpp + k] + (r0[x1 * bpp + k] - r0[x0 * bpp + k]) * fx;
      const float bottom = r1[x0 * bpp + k] + (r1[x1 * bpp + k] - r1[x0 * bpp + k]) * fx;
      o[k] = static_cast<uint8_t>(std::lround(top + (bottom - top) * fy));
    }
  }
}

namespace {

// An even level halved: each texel is the mean of the four above it, rounded half up —
// exactly what the bilinear taps give there (they fall midway between texels), in integers.
void halveEven(const uint8_t* src, size_t pitch, int lw, int lh, uint8_t* out) {
  for (int y = 0; y < lh; ++y) {
    const uint8_t* a = src + static_cast<size_t>(2 * y) * pitch;
    const uint8_t* b = a + pitch;
    uint8_t* o = out + static_cast<size_t>(y) * lw * 4;
    for (int i = 0; i < lw * 4; ++i) {
      // Finds the same channel in the left texel of the source pair: i = 5 is channel 1 of output
      // texel 1, so x = 9, channel 1 of source texel 2.
      const int x = (i >> 2) * 8 + (i & 3);
      o[i] = static_cast<uint8_t>((a[x] + a[x + 4] + b[x] + b[x + 4] + 2) >> 2);
    }
  }
}

}  // namespace

// src must not point into out, which is overwritten before src is read.
void halveLevel(const uint8_t* src, size_t pitch, int& w, int& h, std::vector<uint8_t>& out) {
  const int lw = std::max(1, w / 2), lh = std::max(1, h / 2);
  out.assign(static_cast<size_t>(lw) * lh * 4, 255);
  // Both sides must be even. A side of 1 stays 1, fails this test and takes the bilinear path, as
  // odd sizes do.
  if (w == 2 * lw && h == 2 * lh) {
    halveEven(src, pitch, lw, lh, out.data());
  } else {
    const float ky = static_cast<float>(h) / lh;
    for (int y = 0; y < lh; ++y) {
      int y0, y1;
      float fy;
      bilinearTap((y + 0.5f) * ky - 0.5f, h, y0, y1, fy);
      resampleRow(src + y0 * pitch, src + y1 * pitch, fy, w, 4, lw,
                  &out[static_cast<size_t>(y) * lw * 4]);
    }
  }
  w = lw, h = lh;
}

}  // namespace eng::render
