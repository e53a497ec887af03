// Screenshots (and the certificate's picture) are written by savePng: read back by an
// independent decoder, they hold the pixels given, opaque, the right way up.
#include "render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace eng::render {
namespace {

namespace fs = std::filesystem;

TEST(PngFile, SavedPixelsReadBackOpaqueAndTheRightWayUp) {
  constexpr int w = 5, h = 3;
  std::vector<uint8_t> rgba(w * h * 4);
  // The pattern runs through the alpha bytes as well, the first being 46, so reading back 255
  // shows that savePng replaces the alpha it is given.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 13 + 7);
  const fs::path dir = fs::temp_directory_path() / "png_file_test" / "nested";
  // Removing the parent as well means savePng has to create two levels of folders.
  fs::remove_all(dir.parent_path());
  for (const bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp ? "bottom up" : "top first");
    const fs::path file = dir / (bottomUp ? "up.png" : "down.png");
    ASSERT_TRUE(savePng(file, w, h, rgba.data(), bottomUp));  // its folders made too
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, w);
    ASSERT_EQ(s->h, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* got = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        // With bottomUp the buffer's first row is the bottom of the picture, so file row 0 must
        // match buffer row 2, which starts at byte 2 * 5 * 4 = 40.
        const uint8_t* want = rgba.data() + ((bottomUp ? h - 1 - y : y) * w + x) * 4;
        // Colours are compared with the raw input, so they must be stored as given and not
        // multiplied by the alpha that is dropped.
        EXPECT_EQ(got[0], want[0]) << x << "," << y;
        EXPECT_EQ(got[1], want[1]) << x << "," << y;
        EXPECT_EQ(got[2], want[2]) << x << "," << y;
        EXPECT_EQ(got[3], 255) << "saved opaque";
      }
    SDL_FreeSurface(s);
  }
  fs::remove_all(dir.parent_path());
}

TEST(PngFile, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  const fs::path blocker = fs::temp_directory_path() / "png_file_blocker";
  {
    // An ordinary file stands where the folder would have to be, so creating the folder fails
    // whatever the user's permissions.
    std::FILE* f = std::fopen(blocker.c_str(), "wb");
    std::fclose(f);
  }
  const uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_FALSE(savePng(blocker / "shot.png", 1, 1, pixel, false)) << "its folder is a file";
  // A width of zero is refused even though the folder is writable, and no empty file may be left
  // behind.
  EXPECT_FALSE(savePng(fs::temp_directory_path() / "png_file_empty.png", 0, 1, pixel, false));
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "png_file_empty.png"));
  fs::remove(blocker);
}

}  // namespace
}  // namespace eng::render
