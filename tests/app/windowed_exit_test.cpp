// The app in a real window (under a private X server when there is no display), scripted to
// the map and out again: it exits 0. Under the sanitizers that includes the leak check at
// exit, which the window's system libraries (SDL's D-Bus connection, the GL driver) must
// not fail while every leak of our own still would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/exercise_play.h"

namespace {

namespace fs = std::filesystem;

class WindowedApp : public lumira::test::ScriptedExercises {};

TEST_F(WindowedApp, RunsToTheMapAndExitsCleanly) {
  const char* display = std::getenv("DISPLAY");
  const bool own = !display || !*display;
  if (own && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no display and no xvfb-run";
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << lumira::test::toTheMap() << "quit\n";
  const std::string cmd = std::string(own ? "xvfb-run -a -s '-screen 0 1280x720x24' " : "") +
                          "env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '" + LUMIRA_APP_EXE +
                          "' --fast --seed 3 --data-dir '" + (dir / "data").string() +
                          "' --config '" + (dir / "none.json").string() + "' --script '" +
                          script.string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << out;
  EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos) << out;
}

}  // namespace
