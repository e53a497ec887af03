/*
 * Opens a sound file by its first four bytes and hands back a reader that delivers interleaved
 * 16-bit frames. WAV is parsed here chunk by chunk and each sample converted on reading; Ogg
 * Vorbis is decoded by libvorbisfile. Both readers fill in the channels, rate and frame count
 * before open() returns them, and leave the file at the first frame. Each read continues where the
 * last one ended, so a reader holds a position that its users share.
 */
#include "assets/sound_file.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng::assets {

namespace {

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

int16_t fromFloat(double x) {
  // NaN is the only value unequal to itself; it would pass through the clamp and has no meaningful
  // integer.
  if (!(x == x)) return 0;  // NaN
  // Scales evenly about zero: 1.0 gives 32767 and -1.0 gives -32767, with anything louder clipped.
  return int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
}

class WavFile : public SoundFile {
 public:
  // Takes ownership of f, which the destructor closes even when parse() fails.
  explicit WavFile(std::FILE* f) : f_(f) {}
  ~WavFile() override { std::fclose(f_); }

  // Reads the header; false (with the reason) when it makes no sense.
  bool parse(std::string& why) {
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, f_) != 12 || std::memcmp(riff + 8, "WAVE", 4) != 0)
      return fail(why, "not a WAV file");
    bool haveFormat = false;
    unsigned char head[8];
    // Each chunk starts with a four-byte name and a four-byte size; those other than "fmt " and
    // "data" are stepped over.
    while (std::fread(head, 1, 8, f_) == 8) {
      const uint32_t size = le32(head + 4);
      if (std::memcmp(head, "fmt ", 4) == 0) {
        if (!readFormat(size, why)) return false;
        haveFormat = true;
      } else if (std::memcmp(head, "data", 4) == 0) {
        if (!haveFormat) return fail(why, "sound data before its format");
        // Chunks are padded to an even length, so one of 5 bytes takes up 6.
        return startData(size);
      } else if (!skip(int64_t(size) + (size & 1))) {
        break;
      }
    }
    return fail(why, "no sound data");
  }

  int64_t read(int16_t* out, int64_t count) override {
    // Stops at the end of the sound, so chunks that follow it are not played as samples.
    const int64_t n = std::min(count, frames_ - position_);
    if (n <= 0) return 0;
    raw_.resize(size_t(n) * blockAlign_);
    // Counts in whole frames, so a frame cut off by the end of the file is left out.
    const size_t got = std::fread(raw_.data(), blockAlign_, size_t(n), f_);
    const size_t values = got * size_t(channels_);
    const unsigned char* p = raw_.data();
    const int bytes = bits_ / 8;
    for (size_t i = 0; i < values; ++i, p += bytes) out[i] = sample(p);
    position_ += int64_t(got);
    return int64_t(got);
  }

  bool rewind() override {
    position_ = 0;
    return fseeko(f_, dataStart_, SEEK_SET) == 0;
  }

 private:
  static bool fail(std::string& why, const char* what) {
    why = what;
    return false;
  }

  bool skip(int64_t bytes) { return fseeko(f_, off_t(bytes), SEEK_CUR) == 0; }

  bool readFormat(uint32_t size, std::string& why) {
    unsigned char fmt[40] = {};
    const size_t want = std::min<size_t>(size, sizeof fmt);
    if (size < 16 || std::fread(fmt, 1, want, f_) != want) return fail(why, "a broken format");
    // Steps over whatever lies beyond the 40 bytes kept, plus the padding byte: a size of 41 skips
    // 2.
    if (!skip(int64_t(size - want) + (size & 1))) return fail(why, "a broken format");
    int tag = le16(fmt);
    if (tag == 0xFFFE && size >= 40) tag = le16(fmt + 24);  // extensible: its subformat
    channels_ = le16(fmt + 2);
    rate_ = int(le32(fmt + 4));
    blockAlign_ = le16(fmt + 12);
    bits_ = le16(fmt + 14);
    float_ = tag == 3;
    const bool known = (tag == 1 && (bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32)) ||
                       (float_ && (bits_ == 32 || bits_ == 64));
    if (!known) return fail(why, "a kind of WAV sound other than PCM or float");
    // A 16-bit stereo frame must take 4 bytes. read() steps by sample size and startData() divides
    // by blockAlign_, so both depend on this check.
    if (channels_ <= 0 || rate_ <= 0 || blockAlign_ != channels_ * (bits_ / 8))
      return fail(why, "a broken format");
    return true;
  }

  bool startData(uint32_t size) {
    dataStart_ = ftello(f_);
    // A writer that never came back to fill the size in leaves it 0 or all ones: the
    // sound then runs to the end of the file, as it does when the file was cut short.
    fseeko(f_, 0, SEEK_END);
    const int64_t there = std::max<int64_t>(ftello(f_) - dataStart_, 0);
    const int64_t said = size == 0 || size == 0xFFFFFFFFu ? there : int64_t(size);
    // Rounds down to whole frames: with 4-byte frames, 10 bytes present and 4000 announced, the
    // result is 2.
    frames_ = std::min(said, there) / blockAlign_;
    // Measuring left the file at its end, so this also prepares the first read.
    return rewind();
  }

  int16_t sample(const unsigned char* p) const {
    if (float_) {
      if (bits_ == 32) return fromFloat(std::bit_cast<float>(le32(p)));
      const uint64_t v = uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
      return fromFloat(std::bit_cast<double>(v));
    }
    switch (bits_) {
      // 8-bit WAV samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
      // 32512.
      case 8: return int16_t((int(p[0]) - 128) * 256);
      case 16: return int16_t(le16(p));
      // Samples are little-endian, so skipping the lowest byte keeps the top 16 bits: 0x123456
      // becomes 0x1234. The 32-bit case skips two.
      case 24: return int16_t(le16(p + 1));
      default: return int16_t(le16(p + 2));
    }
  }

  std::FILE* f_;
  off_t dataStart_ = 0;
  int64_t position_ = 0;
  int blockAlign_ = 0;
  int bits_ = 0;
  bool float_ = false;
  std::vector<unsigned char> raw_;
};

class OggFile : public SoundFile {
 public:
  ~OggFile() override {
    // ov_clear also closes the file that ov_fopen opened, so it runs only after a successful open.
    if (open_) ov_clear(&vf_);
  }

  bool openFile(const std::filesystem::path& file, std::string& why) {
    if (ov_fopen(file.c_str(), &vf_) != 0) {
      why = "not an Ogg Vorbis file";
      return false;
    }
    // Set before the header checks, so the destructor still cleans up when they refuse the file.
    open_ = true;
    const vorbis_info* info = ov_info(&vf_, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
      why = "a broken Ogg Vorbis header";
      return false;
    }
    channels_ = info->channels;
    rate_ = int(info->rate);
    // ov_pcm_total returns a negative code when the length cannot be told; that becomes 0 frames.
    frames_ = std::max<int64_t>(ov_pcm_total(&vf_, -1), 0);
    return true;
  }

  int64_t read(int16_t* out, int64_t count) override {
    const int frameBytes = 2 * channels_;
    char* at = reinterpret_cast<char*>(out);
    int64_t left = count * frameBytes;
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    while (left > 0) {
      int section = 0;
      // ov_read often returns less than asked, hence the loop. The 1 MiB cap keeps the length
      // within an int, and the 2 and 1 ask for signed 16-bit samples.
      const long n =
          ov_read(&vf_, at, int(std::min<int64_t>(left, 1 << 20)), bigEndian, 2, 1, &section);
      if (n == OV_HOLE) continue;  // a gap in the stream: the sound goes on after it
      // Ends on 0, the end of the sound, or on an error; frames decoded before it are still
      // counted.
      if (n <= 0) break;
      at += n;
      left -= n;
    }
    return (count * frameBytes - left) / frameBytes;
  }

  bool rewind() override { return ov_pcm_seek(&vf_, 0) == 0; }

 private:
  OggVorbis_File vf_{};
  bool open_ = false;
};

}  // namespace

std::unique_ptr<SoundFile> SoundFile::open(const std::filesystem::path& file, std::string* error) {
  auto failed = [&](const std::string& why) -> std::unique_ptr<SoundFile> {
    if (error) *error = file.string() + ": " + why;
    return nullptr;
  };
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return failed("cannot be opened");
  char magic[4] = {};
  const bool four = std::fread(magic, 1, 4, f) == 4;
  std::string why;
  if (four && std::memcmp(magic, "RIFF", 4) == 0) {
    // parse() expects to read the header from its first byte.
    std::rewind(f);
    // From here wav owns f, so the failure path below must not close it.
    auto wav = std::make_unique<WavFile>(f);
    if (!wav->parse(why)) return failed(why);
    return wav;
  }
  // libvorbisfile opens the file again by its path, so this handle is no longer needed.
  std::fclose(f);
  if (!four || std::memcmp(magic, "OggS", 4) != 0) return failed("not a WAV or Ogg Vorbis file");
  auto ogg = std::make_unique<OggFile>();
  if (!ogg->openFile(file, why)) return failed(why);
  return ogg;
}

}  // namespace eng::assets
