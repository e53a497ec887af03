/*
 * Decodes PNG files through libpng into 8-bit RGB or premultiplied RGBA rows. Both ways in begin
 * with start, which checks the signature, and readHeader, which requests the conversions and gets
 * the resulting layout. After that, open hands back an object whose next decodes one row per call,
 * while readWhole asks the caller for memory and fills it in one go.
 */
#include "render/png_rows.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace eng::render {

// Frees whatever has been set up so far, which lets start and its callers return early at any
// step. The libpng structs go before the file they read from.
struct PngRows::Impl {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Impl() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

namespace {

// libpng reports a damaged file by longjmp to the setjmp of the call that met it;
// these hold no object with a destructor, so nothing is skipped on the way.
bool readHeader(png_structp png, png_infop info, FILE* file, int& w, int& h, int& channels,
                bool interlaceToo = false) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    if (!interlaceToo) return false;
    png_set_interlace_handling(png);
  }
  png_set_expand(png);  // palette to RGB(A), grey below 8 bits to 8, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // The conversions have to be requested before this call. The channels and row bytes queried
  // below then describe the converted rows: a palette picture with tRNS reports 4 channels, not 1.
  png_read_update_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  channels = png_get_channels(png, info);
  return w > 0 && h > 0 && (channels == 3 || channels == 4) &&
         png_get_rowbytes(png, info) == static_cast<size_t>(w) * channels;
}

bool readRow(png_structp png, uint8_t* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, out, nullptr);
  return true;
}

bool readImage(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// Adding 127 rounds to nearest: a colour of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
// Alpha 255 leaves the colour unchanged.
void premultiply(uint8_t* row, int width) {
  for (int x = 0; x < width * 4; x += 4) {
    const unsigned a = row[x + 3];
    for (int k = 0; k < 3; ++k) row[x + k] = static_cast<uint8_t>((row[x + k] * a + 127) / 255);
  }
}

// The file opened and its signature checked, libpng ready to read its header.
std::unique_ptr<PngRows::Impl> start(const std::filesystem::path& path) {
  auto impl = std::make_unique<PngRows::Impl>();
  impl->file = std::fopen(path.c_str(), "rb");
  if (!impl->file) return nullptr;
  png_byte signature[8];
  if (std::fread(signature, 1, 8, impl->file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
    return nullptr;
  impl->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!impl->png) return nullptr;
  impl->info = png_create_info_struct(impl->png);
  if (!impl->info) return nullptr;
  // fread has already consumed the signature, so libpng must be told not to look for those 8 bytes
  // again.
  png_set_sig_bytes(impl->png, 8);
  return impl;
}

}  // namespace

bool PngRows::readWhole(const std::filesystem::path& path, const Destination& into) {
  auto impl = start(path);
  int w = 0, h = 0, channels = 0;
  if (!impl || !readHeader(impl->png, impl->info, impl->file, w, h, channels, true)) return false;
  size_t pitch = 0;
  uint8_t* first = into(w, h, channels, pitch);
  // A pitch shorter than a row would make rows overlap; a longer one leaves the padding between
  // rows untouched.
  if (!first || pitch < static_cast<size_t>(w) * channels) return false;
  // libpng takes a table of row pointers. It belongs to this frame, so a jump inside readImage
  // does not skip its destructor.
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[y] = first + static_cast<size_t>(y) * pitch;
  if (!readImage(impl->png, rows.data())) return false;
  if (channels == 4)
    for (png_bytep row : rows) premultiply(row, w);
  return true;
}

std::unique_ptr<PngRows> PngRows::open(const std::filesystem::path& path) {
  auto impl = start(path);
  if (!impl) return nullptr;
  int w = 0, h = 0, channels = 0;
  if (!readHeader(impl->png, impl->info, impl->file, w, h, channels)) return nullptr;
  std::unique_ptr<PngRows> rows(new PngRows(std::move(impl)));
  rows->width_ = w;
  rows->height_ = h;
  rows->channels_ = channels;
  return rows;
}

PngRows::PngRows(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PngRows::~PngRows() = default;

bool PngRows::next(uint8_t* out) {
  if (row_ >= height_) return false;
  if (!readRow(impl_->png, out)) {
    row_ = height_;  // libpng is not to be called again after an error
    return false;
  }
  ++row_;
  if (channels_ == 4) premultiply(out, width_);
  return true;
}

}  // namespace eng::render
