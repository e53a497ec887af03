/*
 * Writes RGBA8 pixels to a PNG through libpng, one row at a time. savePng owns the file, the
 * libpng structs and the row buffer; writeRows makes the encoding calls that can jump out. The
 * result is true when both the encoding and the closing of the file succeed, and a file that
 * failed is removed.
 */
#include "render/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/log.h"

namespace eng::render {

namespace {

// libpng reports a failed write by longjmp to the setjmp here; nothing on this frame
// has a destructor. Rows go out one at a time, made opaque on the way.
bool writeRows(png_structp png, png_infop info, std::FILE* file, int width, int height,
               const uint8_t* rgba, bool bottomUp, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // With bottomUp and a height of 3, y = 0, 1, 2 take source rows 2, 1, 0.
    const int srcRow = bottomUp ? height - 1 - y : y;
    std::memcpy(row, rgba + static_cast<size_t>(srcRow) * rowBytes, rowBytes);
    for (int x = 0; x < width; ++x) row[x * 4 + 3] = 255;
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool savePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgba,
             bool bottomUp) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  // Taking ec keeps a failed create_directories from throwing; the fopen below then fails and is
  // logged.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    log::error("screenshot: cannot write " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<size_t>(width) * 4);
  bool ok = png && info && writeRows(png, info, file, width, height, rgba, bottomUp, row.data());
  png_destroy_write_struct(&png, &info);
  // fclose stands first so that it runs even after a failed encode. It also flushes, so a full
  // disk may show up here.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    log::error("screenshot: cannot write " + path.string());
    std::filesystem::remove(path, ec);
  }
  return ok;
}

}  // namespace eng::render
