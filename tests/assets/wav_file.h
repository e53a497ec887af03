#pragma once
// Writes 16-bit PCM WAV files byte by byte, so decoding is checked against data that
// did not come from the decoder's own library.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

// A ramp that differs in every frame and channel, so misplaced samples show.
inline int16_t wavSample(int64_t frame, int channel) {
  return int16_t((frame * 37 + channel * 1000) % 20000 - 10000);
}

inline void writeWav(const std::filesystem::path& file, int rate, int channels, int64_t frames) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    out.put(char(v & 0xff));
    out.put(char(v >> 8));
  };
  const uint32_t data = uint32_t(frames * channels * 2);
  out.write("RIFF", 4);
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data);
  for (int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) u16(uint16_t(wavSample(f, c)));
}

}  // namespace test
