#pragma once
// Support for tests that need a real window: without a display the test runs
// itself again under a private X server (xvfb-run -a), and the outcome there is
// this run's; LUMIRA_RENDER_SHOTS=folder keeps the pictures for a person to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "core/math.h"

namespace test {

enum class Screen { Here, RanInChild, None };

// Here: a display is open, go on. RanInChild: the test ran under xvfb-run (its
// result is already recorded). None: no display and no way to get one.
inline Screen needScreen() {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return Screen::Here;
  if (std::getenv("LUMIRA_RENDER_CHILD")) {
    ADD_FAILURE() << "no DISPLAY inside xvfb-run";
    return Screen::RanInChild;
  }
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return Screen::None;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' env LUMIRA_RENDER_CHILD=1 '" +
                          std::filesystem::read_symlink("/proc/self/exe").string() +
                          "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return Screen::RanInChild;
}

// Where a test's pictures go: LUMIRA_RENDER_SHOTS when set (kept), else a temporary folder.
inline std::filesystem::path shotsFolder(const std::string& tag, bool* keep) {
  const char* k = std::getenv("LUMIRA_RENDER_SHOTS");
  *keep = k && *k;
  auto dir = *keep ? std::filesystem::path(k)
                   : std::filesystem::temp_directory_path() /
                         ("lumira-" + tag + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A decoded PNG, RGBA rows top to bottom.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
  const uint8_t* at(eng::Vec2 p) const { return at(int(p.x), int(p.y)); }
};

inline Picture readPng(const std::filesystem::path& png) {
  Picture f;
  SDL_Surface* read = IMG_Load(png.c_str());
  if (!read) {
    ADD_FAILURE() << png << ": " << IMG_GetError();
    return f;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  f.w = s->w;
  f.h = s->h;
  f.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&f.rgba[size_t(y) * size_t(s->w) * 4],
                static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                size_t(s->w) * 4);
  SDL_FreeSurface(s);
  return f;
}

}  // namespace test
