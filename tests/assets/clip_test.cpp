/*
 * Checks that WAV files on disk turn into clips with the right rate, channels, length and samples,
 * and that a library hands clips out by their catalog name. Each test gets a fresh temporary
 * directory and writes its own sounds there, so the expected values come from the writer and not
 * from the decoder. Log lines are caught in a list on the fixture, which lets a test count the
 * warnings that failed lookups give.
 */
#include "assets/clip.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/catalog.h"
#include "assets/wav_file.h"
#include "core/log.h"

namespace {

namespace fs = std::filesystem;
using eng::assets::ClipLibrary;
using eng::assets::decodeClip;

class Clips : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "lumira-clips-XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the directory, so it needs a writable
    // string and not a literal.
    dir = mkdtemp(t.data());
    eng::log::setEcho(false);
    eng::log::setSink([this](eng::log::Level, std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override {
    // The sink captured this, so it has to go before the fixture does; a later log line would
    // otherwise write into a dead object.
    eng::log::setSink({});
    eng::log::setEcho(true);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::vector<std::string> lines;
};

TEST_F(Clips, DecodesLengthFormatAndSamples) {
  struct Case {
    int rate, channels;
    int64_t frames;
    double seconds;
  };
  // Length is frames over rate, as in 11025 / 22050 = 0.5. The last case is a single frame, where
  // the first, middle and last frame checked below are all frame 0.
  for (const Case& k : std::vector<Case>{{22050, 1, 11025, 0.5},
                                         {44100, 2, 11025, 0.25},
                                         {8000, 1, 12000, 1.5},
                                         {48000, 1, 1, 1.0 / 48000}}) {
    SCOPED_TRACE(std::to_string(k.rate) + " Hz x" + std::to_string(k.channels));
    const fs::path file = dir / "clip.wav";
    test::writeWav(file, k.rate, k.channels, k.frames);
    std::string error;
    auto clip = decodeClip(file, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->rate, k.rate);
    EXPECT_EQ(clip->channels, k.channels);
    EXPECT_EQ(clip->frames, k.frames);
    EXPECT_NEAR(clip->length(), k.seconds, 1e-9);
    ASSERT_EQ(clip->samples.size(), size_t(k.frames * k.channels));
    for (int64_t f : {int64_t(0), k.frames / 2, k.frames - 1})
      for (int c = 0; c < k.channels; ++c)
        EXPECT_EQ(clip->samples[size_t(f * k.channels + c)], test::wavSample(f, c));
  }
}

TEST_F(Clips, UnreadableFilesGiveNoClipAndSayWhich) {
  std::ofstream(dir / "text.wav") << "not a sound at all";
  test::writeWav(dir / "empty.wav", 22050, 1, 0);
  for (const fs::path& file : {dir / "missing.wav", dir / "text.wav", dir / "empty.wav"}) {
    SCOPED_TRACE(file.string());
    std::string error;
    EXPECT_FALSE(decodeClip(file, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

TEST_F(Clips, LibraryMeasuresOnceAndWarnsOncePerMissingName) {
  fs::create_directories(dir / "audio");
  test::writeWav(dir / "audio" / "acerto.wav", 22050, 1, 2205);
  auto catalog = eng::assets::Catalog::fromText(
      R"({"audio": {"acerto": {"file": "audio/acerto.wav", "length": 0.1},
                    "broken": {"file": "audio/nothing.wav", "length": 0.1}}})",
      dir);
  ClipLibrary clips(catalog);
  auto first = clips.get("acerto");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "acerto");
  EXPECT_NEAR(first->length(), 0.1, 1e-9);
  EXPECT_TRUE(first->samples.empty()) << "the library keeps no sound, only its file";
  EXPECT_EQ(first->file.filename(), "acerto.wav");
  EXPECT_FALSE(first->streamed());
  // With the file gone a second reading would fail, so getting the same pointer back shows the
  // clip was kept.
  fs::remove(dir / "audio" / "acerto.wav");
  EXPECT_EQ(clips.get("acerto"), first) << "kept, not read again";

  lines.clear();
  // Six lookups of two bad names must leave two lines: one name is not in the catalog, the other
  // points to a file that does not exist.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(clips.get("erro"));
    EXPECT_FALSE(clips.get("broken"));
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("erro"), std::string::npos);
  EXPECT_NE(lines[1].find("nothing.wav"), std::string::npos);

  auto made = std::make_shared<eng::assets::Clip>();
  made->frames = 10;
  made->rate = 10;
  made->channels = 1;
  made->samples.resize(10);
  clips.insert("erro", made);
  EXPECT_EQ(clips.get("erro"), made) << "an inserted clip replaces a failed lookup";
}

}  // namespace
