#pragma once
// A PNG file read one row at a time, so a big picture that is kept smaller than its
// file (a map drawn at the window's size) never sits decoded whole in memory:
//
//   auto rows = PngRows::open(path);       // nullptr: not a PNG we can stream
//   std::vector<uint8_t> row(rows->rowBytes());
//   for (int y = 0; y < rows->height(); ++y) rows->next(row.data());
//
// Rows come as 8-bit RGB (opaque pictures) or RGBA with the colour premultiplied by
// alpha (rounded, as the renderer's own upload does); palette, grey and 16-bit files
// are expanded to those. Interlaced files are not streamed (their rows come in passes):
// readWhole() decodes any PNG, interlaced too, straight into memory the caller gives.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace eng::render {

class PngRows {
 public:
  static std::unique_ptr<PngRows> open(const std::filesystem::path& file);

  // Where a whole picture goes: given its size and channels (3 or 4, as above), the
  // first row and the bytes from one row to the next (at least width * channels);
  // nullptr gives up.
  using Destination = std::function<uint8_t*(int width, int height, int channels, size_t& pitch)>;
  // Decodes the whole file into the destination's rows, as next() would give them.
  // False when the file is missing, no PNG, damaged or cut short (the rows may then hold
  // part of the picture), or when the destination gave up.
  static bool readWhole(const std::filesystem::path& file, const Destination& into);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return channels_; }  // 3 (RGB) or 4 (premultiplied RGBA)
  size_t rowBytes() const { return static_cast<size_t>(width_) * channels_; }
  // Reads the next row into out (rowBytes() long); false on a damaged file or past the end.
  bool next(uint8_t* out);

  struct Impl;  // libpng's state, opaque

 private:
  explicit PngRows(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int width_ = 0, height_ = 0, channels_ = 0, row_ = 0;
};

}  // namespace eng::render
