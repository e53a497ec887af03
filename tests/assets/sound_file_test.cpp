// The sound file reader on WAV files written byte by byte here (every sample kind, the
// headers other writers make, files cut short or lying about their size) and on the
// app's Ogg Vorbis music.
#include "assets/sound_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assets/catalog.h"

namespace {

namespace fs = std::filesystem;
using eng::assets::SoundFile;

// What the file holds: a wave from -1 to 1 over 9 frames, stereo, so sign, scale and
// channel order all show.
double value(int frame, int channel) { return (frame - 4) / 4.0 * (channel ? -1 : 1); }

// The recipe for one test file. The defaults give a plain 16-bit stereo file of 9 frames, so a
// case names only the fields in which it differs.
struct Wav {
  int tag = 1;  // 1 PCM, 3 float, 2 some compressed kind
  int bits = 16;
  bool extensible = false;
  bool listBefore = false;  // an odd-sized LIST chunk before fmt and data
  int64_t sizeSaid = -1;    // the data chunk's size field; -1: the true size
  int framesWritten = 9;    // of the 9 the header counts
  bool dataBeforeFmt = false;
};

// Appends the low bytes of v, lowest first, as RIFF wants: 0x1234 in 2 bytes becomes 34 12. A
// negative sample cast to uint64_t keeps its two's complement bytes, so signed values go through
// here as well.
void put(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// Encodes one sample in the file's own format. Float samples are stored bit for bit, while 8-bit
// PCM is unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
std::string sampleBytes(const Wav& w, double x) {
  std::string s;
  if (w.tag == 3 && w.bits == 32) put(s, std::bit_cast<uint32_t>(float(x)), 4);
  if (w.tag == 3 && w.bits == 64) put(s, std::bit_cast<uint64_t>(x), 8);
  if (w.tag == 3) return s;
  if (w.bits == 8) put(s, uint64_t(std::lround(x * 127) + 128), 1);
  if (w.bits > 8) {
    // The largest positive value of that width: 32767 for 16 bits, 8388607 for 24. With 16 bits,
    // -0.75 gives -24575.25, which rounds to -24575.
    const double full = std::ldexp(1.0, w.bits - 1) - 1;
    put(s, uint64_t(int64_t(std::llround(x * full))), w.bits / 8);
  }
  return s;
}

void write(const fs::path& file, const Wav& w) {
  // A block is one frame over both channels: 2 * 16 / 8 = 4 bytes for 16-bit stereo.
  const int channels = 2, block = channels * w.bits / 8, rate = 8000;
  std::string fmt;
  // An extensible header puts 0xFFFE here and moves the real format tag into the subformat below.
  put(fmt, w.extensible ? 0xFFFE : w.tag, 2);
  put(fmt, channels, 2);
  put(fmt, rate, 4);
  put(fmt, rate * block, 4);
  put(fmt, block, 2);
  put(fmt, w.bits, 2);
  if (w.extensible) {
    // The size of the extension that follows: 2 + 4 + 2 + 14 = 22 bytes.
    put(fmt, 22, 2);
    put(fmt, w.bits, 2);
    put(fmt, 3, 4);      // channel mask
    put(fmt, w.tag, 2);  // the subformat GUID's start
    // The length is passed because the text holds zero bytes, and a plain C string would end at
    // the first of them.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string data;
  for (int f = 0; f < w.framesWritten; ++f)
    for (int c = 0; c < channels; ++c) data += sampleBytes(w, value(f, c));
  // Without an override the header promises 9 frames, even if fewer are written. With
  // framesWritten = 5 in 16-bit stereo it says 36 bytes where only 20 follow.
  const uint64_t said = w.sizeSaid >= 0 ? uint64_t(w.sizeSaid) : uint64_t(9 * block);
  std::string body = "WAVE";
  auto chunk = [&](const char* id, const std::string& bytes, uint64_t size) {
    body += id;
    put(body, size, 4);
    body += bytes;
    // Chunks start on even offsets, so an odd one gets a padding byte that its size field does not
    // count: the LIST chunk says 7 and takes up 8.
    if (bytes.size() % 2) body.push_back('\0');
  };
  if (w.listBefore) chunk("LIST", "INFOabc", 7);
  if (w.dataBeforeFmt) chunk("data", data, said);
  chunk("fmt ", fmt, fmt.size());
  if (!w.dataBeforeFmt) {
    body += "data";  // its size may lie, so no padding either
    put(body, said, 4);
    body += data;
  }
  std::string riff = "RIFF";
  // This size is the true one in every case; only the data chunk's own size is made to lie.
  put(riff, body.size(), 4);
  std::ofstream(file, std::ios::binary) << riff << body;
}

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "lumira-sound-XXXXXX").string();
    dir = mkdtemp(t.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(SoundFiles, EveryKindOfWavReadsAsTheSameSixteenBitSound) {
  struct Case {
    const char* name;
    Wav wav;
    int64_t frames;  // what the reader should count
  };
  const std::vector<Case> cases = {
      {"16-bit", {}, 9},
      {"8-bit unsigned", {.bits = 8}, 9},
      {"24-bit", {.bits = 24}, 9},
      {"32-bit", {.bits = 32}, 9},
      {"32-bit float", {.tag = 3, .bits = 32}, 9},
      {"64-bit float", {.tag = 3, .bits = 64}, 9},
      {"extensible 24-bit", {.bits = 24, .extensible = true}, 9},
      {"extensible float", {.tag = 3, .bits = 32, .extensible = true}, 9},
      {"an odd chunk before the rest", {.listBefore = true}, 9},
      {"size never filled in (0)", {.sizeSaid = 0}, 9},
      {"size never filled in (all ones)", {.sizeSaid = 0xFFFFFFFF}, 9},
      {"cut short", {.framesWritten = 5}, 5},
      {"size smaller than the data", {.sizeSaid = 6 * 4}, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    write(dir / "s.wav", k.wav);
    std::string error;
    auto f = SoundFile::open(dir / "s.wav", &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->channels(), 2);
    EXPECT_EQ(f->rate(), 8000);
    EXPECT_EQ(f->frames(), k.frames);
    // The filler and the room for 16 frames, more than any case holds, let the reads below ask for
    // more than is left.
    std::vector<int16_t> pcm(2 * 16, 12345);
    ASSERT_EQ(f->read(pcm.data(), 4), 4) << "a few at a time";
    // 4 frames of 2 channels fill 8 values, so the second read goes on from there. The file cut
    // short at 5 frames gives just 1 here.
    ASSERT_EQ(f->read(pcm.data() + 8, 16), k.frames - 4) << "the rest, up to the end";
    // This read aims at the start of the buffer, so writing anything there at the end of the file
    // would spoil the comparison below.
    EXPECT_EQ(f->read(pcm.data(), 16), 0) << "then nothing";
    // One 8-bit step is worth about 256 units of the 16-bit scale, so that case needs a wider
    // margin than the rounding of the others.
    const double tolerance = k.wav.bits == 8 ? 300 : 2;
    for (int fr = 0; fr < k.frames; ++fr)
      for (int c = 0; c < 2; ++c)
        EXPECT_NEAR(pcm[size_t(fr * 2 + c)], value(fr, c) * 32767, tolerance)
            << "frame " << fr << " channel " << c;
    ASSERT_TRUE(f->rewind());
    std::vector<int16_t> again(2 * 16);
    EXPECT_EQ(f->read(again.data(), 16), k.frames);
    // Index 2 is the left channel of frame 1, as the samples are interleaved.
    EXPECT_EQ(again[2], pcm[2]) << "the same sound from the start";
  }
}

TEST_F(SoundFiles, FilesThatAreNoSoundOfOursAreRefusedNamingTheFile) {
  // Each entry makes one bad file at the path it is given; "missing" makes none. The RIFF text
  // carries zero bytes, so its length of 16 is passed explicitly.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
      {"missing", [](const fs::path&) {}},
      {"text", [](const fs::path& p) { std::ofstream(p) << "not a sound at all"; }},
      {"tiny", [](const fs::path& p) { std::ofstream(p) << "RI"; }},
      {"RIFF of another kind",
       [](const fs::path& p) { std::ofstream(p) << std::string("RIFF\4\0\0\0AVI LIST", 16); }},
      {"compressed WAV", [](const fs::path& p) { write(p, {.tag = 2, .bits = 16}); }},
      {"12-bit", [](const fs::path& p) { write(p, {.bits = 12}); }},
      {"data before its format", [](const fs::path& p) { write(p, {.dataBeforeFmt = true}); }},
      {"Ogg page but no Vorbis", [](const fs::path& p) { std::ofstream(p) << "OggS garbage"; }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    const fs::path file = dir / (std::string(name) + ".wav");
    make(file);
    std::string error;
    EXPECT_FALSE(SoundFile::open(file, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

TEST(SoundFile, TheMusicDecodesAndGoesRoundFromItsStart) {
  const fs::path built = fs::path(LUMIRA_BINARY_DIR) / "assets-built";
  // The music is produced by another build target, so a tree without it skips the test and does
  // not fail.
  if (!fs::exists(built / "catalog.json")) GTEST_SKIP() << "build the 'assets' target first";
  auto catalog = eng::assets::Catalog::open(built);
  auto file = catalog->find(eng::AssetKind::Audio, "musica");
  ASSERT_TRUE(file);
  std::string error;
  auto f = SoundFile::open(*file, &error);
  ASSERT_TRUE(f) << error;
  EXPECT_NEAR(double(f->frames()) / f->rate(), *catalog->clipLength("musica"), 0.002);
  // A second of it, from a second in (the very start may fade in), is not silent.
  std::vector<int16_t> pcm(size_t(f->rate()) * size_t(f->channels()));
  // The buffer holds one second, rate() frames of all channels. The first second is read only to
  // move on, and the next read writes over it.
  ASSERT_EQ(f->read(pcm.data(), f->rate()), f->rate());
  ASSERT_EQ(f->read(pcm.data(), f->rate()), f->rate());
  // An int, because the absolute value of -32768 does not fit in an int16_t.
  int loudest = 0;
  for (int16_t s : pcm) loudest = std::max(loudest, std::abs(int(s)));
  EXPECT_GT(loudest, 1000);
  const std::vector<int16_t> second = pcm;
  ASSERT_TRUE(f->rewind());
  // The same two reads as before, so the buffer ends up with the same second of music as the saved
  // copy.
  ASSERT_EQ(f->read(pcm.data(), f->rate()), f->rate());
  ASSERT_EQ(f->read(pcm.data(), f->rate()), f->rate());
  EXPECT_EQ(pcm, second) << "the same sound after going back";
}

}  // namespace
