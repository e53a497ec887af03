/*
 * Checks the PNG row reader by comparing what it yields, byte for byte, with SDL_image's decode of
 * the same file. Each test writes small PNGs into the temp folder through libpng, reads them row
 * by row or in one call, and removes them at its end. The expected bytes are built separately by
 * premultiplying SDL_image's pixels, so a match covers channel count, row order and rounding
 * alike. Other cases feed truncated, foreign, missing and interlaced files and expect a plain
 * false instead of pixels.
 */
#include "render/png_rows.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::render {
namespace {

namespace fs = std::filesystem;

// A small PNG of any libpng colour type, written by hand so every kind a picture may
// come as is covered: texel (x, y) gets distinct values in every channel.
struct Kind {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlaced = false;
  bool transparentIndex = false;  // palette: index 1 is half transparent (tRNS)
};

// The name becomes part of the file name in the shared temp folder, so kinds used by different
// tests need different names, or tests run in parallel would overwrite each other's files.
fs::path writePng(const Kind& k, int w, int h) {
  const fs::path file = fs::temp_directory_path() / (std::string("png_rows_") + k.name + ".png");
  FILE* f = std::fopen(file.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, k.bitDepth, k.colorType,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[4] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 128}, {255, 255, 255}};
    png_set_PLTE(png, info, palette, 4);
    // Only indices 0 and 1 get an alpha; PNG treats palette entries past the end of tRNS as
    // opaque. The palette and the alphas must both be set before png_write_info, which writes them
    // out.
    png_byte alpha[2] = {255, 128};
    if (k.transparentIndex) png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const int bytes = k.bitDepth == 16 ? 2 : 1;
  std::vector<png_byte> row(static_cast<size_t>(w) * channels * bytes);
  // Adam7 gives 7 passes, otherwise 1. Every pass must be handed all the full-width rows again;
  // libpng picks out the pixels that belong to the pass.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < channels; ++c) {
          // A palette texel is an index, so it stays within the 4 entries: (2, 3) gives 5 % 4 = 1,
          // the entry that may be half transparent. Other kinds wrap at 256: x = 22, y = 8, c = 2
          // gives 1042 % 256 = 18.
          const int v = k.colorType == PNG_COLOR_TYPE_PALETTE ? (x + y) % 4
                                                              : (x * 37 + y * 11 + c * 70) % 256;
          const size_t at = (static_cast<size_t>(x) * channels + c) * bytes;
          row[at] = static_cast<png_byte>(v);
          // PNG samples are stored high byte first, so v is the high byte. The low byte differs
          // from it by at most 90, too little to change the result of rounding to 8 bits: dropping
          // the low byte or scaling both give v, while reading the wrong byte shows up.
          if (bytes == 2) row[at + 1] = static_cast<png_byte>(v ^ 0x5a);
        }
      png_write_row(png, row.data());
    }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return file;
}

// What the renderer's whole-file path makes of it: SDL_image's decode as RGB (opaque
// files) or RGBA premultiplied, rounded the same way.
std::vector<uint8_t> decodedWhole(const fs::path& file, int channels) {
  SDL_Surface* s = IMG_Load(file.c_str());
  SDL_Surface* c = SDL_ConvertSurfaceFormat(
      s, channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  std::vector<uint8_t> out;
  for (int y = 0; y < c->h; ++y) {
    // The surface's pitch can be larger than width times channels, so each row is found by pitch
    // and only its pixels are copied.
    const auto* row = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
    for (int x = 0; x < c->w; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * channels;
      const unsigned a = channels == 4 ? p[3] : 255;
      // Adding 127 before dividing rounds to nearest: colour 3 at alpha 128 gives (384 + 127) /
      // 255 = 2, where plain truncation would give 1. Alpha itself is stored unchanged.
      for (int k = 0; k < 3; ++k)
        out.push_back(channels == 4 ? static_cast<uint8_t>((p[k] * a + 127) / 255) : p[k]);
      if (channels == 4) out.push_back(p[3]);
    }
  }
  SDL_FreeSurface(c);
  return out;
}

TEST(PngRows, EveryKindOfFileReadsAsTheWholeDecodeWould) {
  const Kind kinds[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, 8},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16},
      {"grey", PNG_COLOR_TYPE_GRAY, 8},
      {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8},
      {"palette_trns", PNG_COLOR_TYPE_PALETTE, 8, false, true},
  };
  // Matched to kinds by index, so both lists must change together. Grey expands to 3 channels and
  // a palette to 3, or to 4 once it has tRNS; 16-bit samples come out as 8-bit.
  const int expectedChannels[] = {3, 4, 3, 3, 4, 3, 4};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i].name);
    const fs::path file = writePng(kinds[i], 23, 9);
    auto rows = PngRows::open(file);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->width(), 23);
    EXPECT_EQ(rows->height(), 9);
    ASSERT_EQ(rows->channels(), expectedChannels[i]);
    std::vector<uint8_t> all, row(rows->rowBytes());
    for (int y = 0; y < rows->height(); ++y) {
      ASSERT_TRUE(rows->next(row.data()));
      all.insert(all.end(), row.begin(), row.end());
    }
    // Reading past the last row must fail instead of repeating a row or touching memory outside
    // the image.
    EXPECT_FALSE(rows->next(row.data()));  // past the end
    EXPECT_EQ(all, decodedWhole(file, rows->channels()));
    fs::remove(file);
  }
}

// readWhole: the renderer's decode of a picture it keeps at its size (every kind, now
// interlaced too) gives what SDL_image's decode did, into rows wider than the picture.
TEST(PngRows, TheWholeDecodeReadsEveryKindAsSdlImageDoes) {
  const Kind kinds[] = {
      {"whole_rgb", PNG_COLOR_TYPE_RGB, 8},
      {"whole_rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"whole_rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"whole_grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"whole_palette_trns", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"whole_interlaced_rgb", PNG_COLOR_TYPE_RGB, 8, true},
      {"whole_interlaced_rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"whole_interlaced_palette", PNG_COLOR_TYPE_PALETTE, 8, true, true},
  };
  const int expectedChannels[] = {3, 4, 4, 4, 4, 3, 4, 4};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i].name);
    const fs::path file = writePng(kinds[i], 23, 9);
    int w = 0, h = 0, channels = 0;
    constexpr size_t kSlack = 5;  // the destination's rows are longer than the picture's
    std::vector<uint8_t> into;
    // The callback learns the size and channel count, sets the pitch and returns where the rows
    // go. The buffer belongs to the test and must outlive the call, as it is read afterwards.
    ASSERT_TRUE(PngRows::readWhole(file, [&](int fw, int fh, int fc, size_t& pitch) {
      w = fw, h = fh, channels = fc;
      pitch = static_cast<size_t>(fw) * fc + kSlack;
      // Filling with 0xee marks the slack. For 23 RGB pixels a row has 69 bytes and a pitch of 74,
      // so byte 69 must still be 0xee after the decode.
      into.assign(pitch * fh, 0xee);
      return into.data();
    }));
    EXPECT_EQ(w, 23);
    EXPECT_EQ(h, 9);
    // Stops here on a mismatch, since the row size and the expected decode below both depend on
    // this count.
    ASSERT_EQ(channels, expectedChannels[i]);
    std::vector<uint8_t> packed;
    const size_t rowBytes = static_cast<size_t>(w) * channels;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = into.data() + y * (rowBytes + kSlack);
      packed.insert(packed.end(), row, row + rowBytes);
      EXPECT_EQ(row[rowBytes], 0xee) << "wrote past row " << y;
    }
    EXPECT_EQ(packed, decodedWhole(file, channels));
    fs::remove(file);
  }
}

TEST(PngRows, TheWholeDecodeRefusesWhatItCannotRead) {
  const fs::path cut = writePng({"whole_cut", PNG_COLOR_TYPE_RGB, 8}, 64, 64);
  // Half the file keeps the header but loses the end of the pixel data, so the failure comes in
  // the middle of decoding, after the size is known.
  fs::resize_file(cut, fs::file_size(cut) / 2);
  const fs::path notPng = fs::temp_directory_path() / "png_rows_whole_not.png";
  {
    std::FILE* f = std::fopen(notPng.c_str(), "wb");
    std::fputs("GIF89a, not a PNG at all", f);
    std::fclose(f);
  }
  std::vector<uint8_t> into;
  auto give = [&](int w, int h, int c, size_t& pitch) {
    pitch = static_cast<size_t>(w) * c;
    into.assign(pitch * h, 0);
    return into.data();
  };
  EXPECT_FALSE(PngRows::readWhole(cut, give)) << "a file cut short";
  EXPECT_FALSE(PngRows::readWhole(notPng, give));
  EXPECT_FALSE(PngRows::readWhole(fs::temp_directory_path() / "png_rows_whole_missing.png", give));
  const fs::path fine = writePng({"whole_fine", PNG_COLOR_TYPE_RGB, 8}, 4, 4);
  // A null destination is how a caller declines the picture; the file itself is valid, so only
  // that can make the call fail.
  EXPECT_FALSE(PngRows::readWhole(fine, [](int, int, int, size_t&) -> uint8_t* { return nullptr; }))
      << "the destination gave up";
  fs::remove(cut);
  fs::remove(notPng);
  fs::remove(fine);
}

TEST(PngRows, WhatCannotBeStreamedIsLeftToTheWholeDecode) {
  const fs::path interlaced = writePng({"interlaced", PNG_COLOR_TYPE_RGB, 8, true}, 16, 16);
  // Adam7 spreads a row's pixels over several passes, so full rows cannot be handed out from top
  // to bottom in one run through the file.
  EXPECT_FALSE(PngRows::open(interlaced));
  const fs::path notPng = fs::temp_directory_path() / "png_rows_not.png";
  {
    std::FILE* f = std::fopen(notPng.c_str(), "wb");
    std::fputs("GIF89a, not a PNG at all", f);
    std::fclose(f);
  }
  EXPECT_FALSE(PngRows::open(notPng));
  EXPECT_FALSE(PngRows::open(fs::temp_directory_path() / "png_rows_missing.png"));
  fs::remove(interlaced);
  fs::remove(notPng);
}

TEST(PngRows, ACutFileStopsWithoutARow) {
  const fs::path file = writePng({"cut", PNG_COLOR_TYPE_RGB, 8}, 64, 64);
  fs::resize_file(file, fs::file_size(file) / 2);
  auto rows = PngRows::open(file);
  ASSERT_TRUE(rows);  // the header is whole
  std::vector<uint8_t> row(rows->rowBytes());
  int read = 0;
  while (read < rows->height() && rows->next(row.data())) ++read;
  // Some rows may come out before the data ends, so the exact count is left open; it only has to
  // fall short of 64. After the failure, asking again must fail too.
  EXPECT_LT(read, rows->height());
  EXPECT_FALSE(rows->next(row.data()));
  fs::remove(file);
}

}  // namespace
}  // namespace eng::render
