// The content-list boards, the sentence builder and the picture games through the real
// binary, scripted as a student meets them: a signed-in account, a new player without 3D
// (every task open); course scenes opened from the map (a run to the error limit, then a
// run with every answer right), practice scenes from the practice room (the result shown,
// nothing stored). The sentence builder is played by clicks alone, never a drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "store/settings_store.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;
using lumira::test::Outcome;

struct Row {
  const char* scene;
  int lesson, task;     // course rows: where the map opens it
  const char* answers;  // 'R' right, 'W' wrong
  int points;
};

const Row kCourse[] = {
    {"Game12", 2, 2, "WRWRW", 5},  // Game8_1_Principal: the third wrong in turn 5 gives 5
    {"Game7", 7, 1, "RRWWRW", 3},  // Game9_2_Principal: 3 × 10 ÷ 9
    {"Game5", 5, 1, "WWWWWW", 0},  // Game9Lum1 has no error limit: six turns
};

const Row kPractice[] = {
    {"Practice_Jobs", 0, 0, "RWWW", 1},     // Game3_1_Principal: 1 × 10 ÷ 8
    {"Practice_Weather", 0, 0, "RWWW", 1},  // Game1Lum1
};

constexpr const char* kPlayer = "Anna";

std::string key(int task) {
  return std::string(kPlayer) + "usuariopontos_didaticos_" + std::to_string(task);
}

std::string toTheMap() {
  return std::string("wait 16.5\nexpect-scene Menu\nwait 3.5\nclick ClicouPlayNew\n") +
         "click Botao3D\ntype Usuario " + kPlayer +
         "\nclick ClicouNew\nwait 5\nexpect-scene Principal\nwait 1\n";
}

std::string play(const std::string& answers) {
  std::string s;
  for (char a : answers) s += a == 'R' ? "answer right\n" : "answer wrong\n";
  return s;
}

std::string result(int points, const std::string& back) {
  return "wait 3\nexpect-text Score/Cartao/Placar/Pontos " + std::to_string(points) +
         "\nclick Score/Cartao/Botoes/BOk\nwait 2\nexpect-scene " + back + "\nwait 1\n";
}

std::string courseScript() {
  std::string s = toTheMap();
  for (const Row& r : kCourse) {
    const std::string open = "log row " + std::string(r.scene) + "\nclick Cidade" +
                             std::to_string(r.lesson) + "\nclick EscolhaGame/Cartao/Acoes/Task" +
                             std::to_string(r.task) +
                             "\nwait 1\nclick Titulo/Cartao/Botoes/ClicouVai\nwait 2\n" +
                             "expect-scene " + r.scene + "\n";
    const std::string task = std::to_string(r.task == 2 ? r.lesson + 10 : r.lesson);
    s += open + play(r.answers) + result(r.points, "Principal") + "expect-pref-int " +
         key(std::stoi(task)) + " " + std::to_string(r.points) + "\n";
    s += open + "answer right all\n" + result(10, "Principal") + "expect-pref-int " +
         key(std::stoi(task)) + " 10\n";
  }
  return s + "log all rows played\n";
}

std::string practiceScript() {
  std::string s = toTheMap() + "click BtnPractice\nwait 2\nexpect-scene PracticeRoom\nwait 1\n";
  auto open = [](const std::string& scene) {
    return "log row " + scene + "\nclick " + scene + "\nwait 2\nexpect-scene " + scene + "\n";
  };
  for (const Row& r : kPractice)
    s += open(r.scene) + play(r.answers) + result(r.points, "PracticeRoom");
  s += open("Practice_Routines") + "answer right all clicks\n" + result(10, "PracticeRoom");
  for (int task = 1; task <= 20; ++task) s += "expect-pref-int " + key(task) + " 0\n";
  return s + "log all rows played\n";
}

class ContentListsThroughTheBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumira-e2e-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    fs::create_directories(dir / "data");
    auto store = eng::SettingsStore::open(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(store && store->setString("usuario", "demo"));
  }
  void TearDown() override { fs::remove_all(dir); }
  void run(const std::string& script) {
    const Outcome r = lumira::test::runApp(dir, "data", script, "--seed 7");
    std::string row = "(before the first row)";
    std::istringstream out(r.output);
    for (std::string line; std::getline(out, line);)
      if (auto at = line.find("row "); at != std::string::npos) row = line.substr(at);
    EXPECT_EQ(r.code, 0) << "failed in " << row << ":\n" << r.output;
    EXPECT_NE(r.output.find("all rows played"), std::string::npos) << r.output;
  }
  fs::path dir;
};

TEST_F(ContentListsThroughTheBinary, CourseScenesFromTheMapStoreTheirEarlyAndTheirFullPoints) {
  run(courseScript());
}

TEST_F(ContentListsThroughTheBinary, PracticeScenesFromTheRoomStoreNothingAndNeedNoDrag) {
  run(practiceScript());
}

}  // namespace
