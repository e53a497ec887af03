#pragma once
// Runs the real lumira2 binary headless with a script, for end-to-end tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumira::test {

struct Outcome {
  int code = -1;       // exit code (-1: did not exit normally)
  std::string output;  // stdout and stderr together
};

// Writes script into dir/script.txt and runs the app on dir's own data folder (with no
// settings file); extra options follow the standard ones as they are.
inline Outcome runApp(const std::filesystem::path& dir, const std::string& dataFolder,
                      const std::string& script, const std::string& extra = "") {
  const auto file = dir / "script.txt";
  std::ofstream(file) << script;
  const std::string cmd =
      std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '") + LUMIRA_APP_EXE +
      "' --headless --data-dir '" + (dir / dataFolder).string() + "' --config '" +
      (dir / "none.json").string() + "' --script '" + file.string() + "' " + extra + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace lumira::test
