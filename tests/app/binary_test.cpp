// The real binary in scripted headless mode.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string output;
};

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumira-bin-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir); }

  Outcome run(const std::string& script, const std::string& extra = "") {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    const std::string cmd = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '") +
                            LUMIRA_APP_EXE + "' --headless --data-dir '" + (dir / "data").string() +
                            "' --config '" + (dir / "none.json").string() + "' --script '" +
                            file.string() + "' " + extra + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
  fs::path dir;
};

TEST_F(Binary, BootsIntoTheSplashAndReachesInicio) {
  const Outcome r = run(
      "# first launch\n"
      "expect-scene Splash\n"
      "wait 1.5\n"
      "expect-scene Inicio\n"
      "expect-pref-int priAcesso 0\n"
      "expect-pref-string usuario \"\"\n"
      "log all good\n");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("all good"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
}

TEST_F(Binary, AFailingLineIsNamedAndTheExitCodeSaysSo) {
  const Outcome r = run("wait 0.5\nexpect-scene Menu\nlog never\n");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("script.txt:2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("expected scene Menu"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("never"), std::string::npos);
}

TEST_F(Binary, BadScriptsAndOptionsAreRefusedBeforeRunning) {
  EXPECT_EQ(run("wiat 1\n").code, 2);
  EXPECT_EQ(run("wait\n").code, 2);
  EXPECT_EQ(run("log ok\n", "--frobnicate").code, 2);
  const Outcome r = run("expect-pref-int priAcesso one\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("integer"), std::string::npos);
}

TEST_F(Binary, HelpAndVersion) {
  FILE* p = popen((std::string("'") + LUMIRA_APP_EXE + "' --help").c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  EXPECT_EQ(pclose(p), 0);
  for (const char* opt : {"--data-dir", "--config", "--headless", "--script", "--server"})
    EXPECT_NE(out.find(opt), std::string::npos) << opt;
}

}  // namespace
