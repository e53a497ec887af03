// Pictures read ahead on the loader's worker thread, and the pixels and levels the renderer
// makes of a file, checked without a window.
#include "render/picture_loader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "render/picture_pixels.h"

namespace eng::render {
namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch folder and makes the PNG files that the tests read back or cut
// short.
class PicturePixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from deleting each other's
    // files.
    dir_ = fs::temp_directory_path() / ("lumira-picture-loader-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A w x h PNG whose texels differ in every channel; alpha varies unless opaque (then the
  // file is RGB).
  fs::path picture(const std::string& name, int w, int h, bool opaque = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, 32, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows are found through the pitch because SDL may pad them: 19 RGB texels take 57 bytes,
        // but the next row starts at 60.
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * (opaque ? 3 : 4);
        p[0] = static_cast<uint8_t>(x * 37 + y * 11), p[1] = static_cast<uint8_t>(x ^ y * 5);
        p[2] = static_cast<uint8_t>(200 - x * 3);
        if (!opaque) p[3] = static_cast<uint8_t>((x + y) * 29);
      }
    const fs::path file = dir_ / (name + ".png");
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    return file;
  }

  fs::path dir_;
};

// What the renderer made of a file before it read pictures itself: SDL_image's RGBA,
// premultiplied as (c * a + 127) / 255.
std::vector<uint8_t> decodedBySdl(const fs::path& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  std::vector<uint8_t> out;
  for (int y = 0; y < c->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
    for (int x = 0; x < c->w * 4; x += 4) {
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255, which is 100.
      // At alpha 255 a colour comes through unchanged, so RGB files keep their exact values.
      for (int k = 0; k < 3; ++k)
        out.push_back(static_cast<uint8_t>((row[x + k] * row[x + 3] + 127) / 255));
      out.push_back(row[x + 3]);
    }
  }
  SDL_FreeSurface(c);
  return out;
}

TEST_F(PicturePixelsTest, AFileReadsAsSdlImageDecodedAndPremultipliedIt) {
  for (bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "RGB file" : "RGBA file");
    const fs::path file = picture(opaque ? "rgb" : "rgba", 19, 7, opaque);
    const auto px = readPicture(file);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->w, 19);
    EXPECT_EQ(px->h, 7);
    EXPECT_EQ(px->rgba, decodedBySdl(file));
  }
  const fs::path cut = picture("cut", 64, 64);
  // Half the file keeps a valid PNG header but loses image data, so the failure has to come from
  // decoding and not from opening the file.
  fs::resize_file(cut, fs::file_size(cut) / 2);
  std::string why;
  EXPECT_FALSE(readPicture(cut, &why));
  EXPECT_EQ(why, "damaged");
  // The reason is optional: a failed read without a string to fill still just returns empty.
  EXPECT_FALSE(readPicture(dir_ / "missing.png"));
}

// Even levels are halved in integers; they must be exactly what the bilinear taps give
// (the GPU's blit, and what odd levels still use).
TEST(PictureLevels, HalvingMatchesTheBilinearTapsAtEverySize) {
  struct Size {
    int w, h;
  };
  // The sizes cover both sides even, both odd, one of each, and sides of 1 that cannot be halved
  // further.
  for (const Size size : {Size{8, 6}, Size{256, 256}, Size{300, 360}, Size{2, 1}, Size{7, 5},
                          Size{75, 90}, Size{1, 4}, Size{1, 1}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    std::vector<uint8_t> src(static_cast<size_t>(size.w) * size.h * 4);
    // A fixed multiplicative scramble gives uneven texels, so a wrong neighbour or rounding shows,
    // and a failure repeats with the same bytes.
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    const size_t pitch = static_cast<size_t>(size.w) * 4;
    const int lw = std::max(1, size.w / 2), lh = std::max(1, size.h / 2);
    std::vector<uint8_t> expected(static_cast<size_t>(lw) * lh * 4);
    for (int y = 0; y < lh; ++y) {
      int y0, y1;
      float fy;
      // Maps the centre of a level row to source rows. From 6 rows to 3, row 0 lands at 0.5, an
      // even mix of rows 0 and 1; from 5 to 2, row 1 lands at 3.25, mostly row 3.
      bilinearTap((y + 0.5f) * size.h / lh - 0.5f, size.h, y0, y1, fy);
      resampleRow(&src[y0 * pitch], &src[y1 * pitch], fy, size.w, 4, lw,
                  &expected[static_cast<size_t>(y) * lw * 4]);
    }
    int w = size.w, h = size.h;
    std::vector<uint8_t> level;
    // The width and height go in as the source's and come back as the level's, so they are copies
    // of the size under test.
    halveLevel(src.data(), pitch, w, h, level);
    EXPECT_EQ(w, lw);
    EXPECT_EQ(h, lh);
    EXPECT_EQ(level, expected);
  }
}

TEST_F(PicturePixelsTest, PreparedPicturesAreHandedOverOnceAndWhatItCannotReadIsLeft) {
  const fs::path a = picture("a", 16, 16), b = picture("b", 9, 13, true);
  const fs::path big = picture("big", 40, 8);  // more bytes than the loader takes
  const fs::path cut = picture("cut", 30, 30);
  fs::resize_file(cut, fs::file_size(cut) / 2);
  // The first number bounds all held pixels, the second a single picture. The 40 x 8 one needs
  // 1280 bytes, one more than its limit of 1279.
  PictureLoader loader(1 << 20, 40 * 8 * 4 - 1);
  loader.prepare({{"a", a}, {"b", b}, {"big", big}, {"cut", cut}, {"gone", dir_ / "gone.png"}});
  // Decoding happens on the worker thread, so the byte count and the takes are only predictable
  // once it is idle.
  loader.waitIdle();
  // Only the two good pictures count, at four bytes a texel even for the RGB file: 1024 + 468 =
  // 1492.
  EXPECT_EQ(loader.heldBytes(), (16u * 16 + 9 * 13) * 4);
  for (const auto& [name, file] : {std::pair{"a", a}, std::pair{"b", b}}) {
    SCOPED_TRACE(name);
    const auto px = loader.take(name);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->rgba, readPicture(file)->rgba);
    EXPECT_FALSE(loader.take(name)) << "handed over once: a second draw loads it itself";
  }
  for (const char* name : {"big", "cut", "gone", "never-queued"}) EXPECT_FALSE(loader.take(name));
  EXPECT_EQ(loader.heldBytes(), 0u);
}

TEST_F(PicturePixelsTest, HeldPixelsStayWithinTheBudgetAndANewSceneDropsThem) {
  std::vector<std::pair<std::string, fs::path>> four;
  for (const char* n : {"p1", "p2", "p3", "p4"}) four.emplace_back(n, picture(n, 8, 8));
  constexpr size_t kOne = 8 * 8 * 4;
  // Room for two and a half pictures: two hold 512 of the 640 bytes, and a third would make 768.
  PictureLoader loader(2 * kOne + kOne / 2, kOne);
  loader.prepare(four);
  loader.waitIdle();
  EXPECT_EQ(loader.heldBytes(), 2 * kOne) << "the third waits for room";
  // Asking for a waiting picture also takes it out of the queue, which is why the room freed below
  // goes to p4 and not to p3.
  EXPECT_FALSE(loader.take("p3")) << "waiting, it is read by whoever draws it first";
  ASSERT_TRUE(loader.take("p1"));
  // Taking p1 lets the worker go on, so the test has to wait again before counting: p2 and p4 are
  // then held.
  loader.waitIdle();
  EXPECT_EQ(loader.heldBytes(), 2 * kOne) << "the room taken goes to the fourth";
  EXPECT_TRUE(loader.take("p4"));

  // At this point p2 is still held from the first round.
  loader.prepare(four);  // the next scene names them again
  loader.waitIdle();
  EXPECT_EQ(loader.heldBytes(), 2 * kOne) << "what the last scene left is not counted";
  loader.clear();
  EXPECT_EQ(loader.heldBytes(), 0u);
  // p1 had been read again for the second scene, so an empty result here shows that clear drops
  // finished pictures too.
  EXPECT_FALSE(loader.take("p1"));
}

}  // namespace
}  // namespace eng::render
