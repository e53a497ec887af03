#pragma once
// A picture's pixels on the CPU, on their way to a texture: premultiplied RGBA8, rows top
// first, tightly packed. Safe to use from any thread (no SDL, no GL), so pictures can be
// read ahead of need (picture_loader.h).
//
//   auto pic = readPicture("sprites/dog.png", &error);  // nullopt: error says why
//   std::vector<uint8_t> level;
//   int w = pic->w, h = pic->h;
//   halveLevel(pic->rgba.data(), size_t(w) * 4, w, h, level);  // w, h now the level's
//
// Colours are premultiplied as (c * a + 127) / 255, so filtering never bleeds colour from
// transparent texels; an opaque picture keeps its colours exactly.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng::render {

class PngRows;

struct PicturePixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // w * h * 4
  size_t bytes() const { return rgba.size(); }
};

// Reads a PNG file whole (palette, grey, 16-bit and transparency expanded to RGBA8) with
// libpng alone. nullopt, with error saying why, for a damaged file and for what it does not
// read: interlaced files and other formats (the renderer then asks SDL_image, on the main
// thread).
std::optional<PicturePixels> readPicture(const std::filesystem::path& file,
                                         std::string* error = nullptr);
// The same from a file already opened (its header read).
std::optional<PicturePixels> readPicture(PngRows& rows, std::string* error = nullptr);

// The level below an RGBA one of w x h (pitch bytes a row): half its size (rounded down,
// to 1 x 1), sampled bilinearly at its texels' centres as a GPU's blit would. w and h
// become the new level's size.
void halveLevel(const uint8_t* src, size_t pitch, int& w, int& h, std::vector<uint8_t>& out);

// Where a bilinear tap at "at" (in texels of a row or column of size) falls: the two texels
// and the weight of the second.
void bilinearTap(float at, int size, int& i0, int& i1, float& f);

// One row of a picture shrunk to w texels wide, blended from two rows of the file (srcW
// texels of bpp bytes, 3 or 4) at fy between them, sampled at the new texels' centres: what
// the GPU's linear filter would draw from the big one. Writes 4 bytes a texel (alpha left
// as it is in out when bpp is 3).
void resampleRow(const uint8_t* r0, const uint8_t* r1, float fy, int srcW, int bpp, int w,
                 uint8_t* out);

}  // namespace eng::render
