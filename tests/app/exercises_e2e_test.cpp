// Every exercise scene played through the real binary, scripted, as a student meets it: a
// signed-in account, a new player without flights (every task open), course scenes opened
// from the map and practice scenes from the practice room, answered through the real input
// path ("answer right|wrong"; in the practice runs the first answer comes as soon as the scene
// is there, so answering waits for the turn by itself). One app run plays every row of a
// table, so the suite pays for one start per table.
//
// Adding a scene is adding a row: to kCourse (opened from the map by lesson and task: a run
// to its error limit, then a run with every answer right) or to kPractice (opened from the
// practice room: a run whose result is shown and stored nowhere); the drag family's scenes
// have tables of their own (kDragCourse, kDragPractice), run beside the others. One answer
// line is one step of the game: a piece dropped, a line drawn, or Check / OK pressed.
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
  int lesson = 0;  // course rows: where the map opens it
  int task = 0;
  const char* answers;  // 'R' right, 'W' wrong: the course's run to the error limit, or the
                        // practice run
  int points;           // the points those answers give
};

// Course scenes: the error-limit run stores its early points, the all-right run 10.
const Row kCourse[] = {
    {"Game1", 1, 1, "RRWWWW", 2},   // Game1: the fourth wrong ends it at once, 2 × 10 ÷ 9
    {"Game14", 4, 2, "WWRWRW", 2},  // Game8: after the fourth wrong clip
    {"Game6", 6, 1, "RRWWWW", 2},   // Game11
};

// Practice scenes: the result is shown in practice words and nothing is stored.
const Row kPractice[] = {
    {"Practice_Clothes", 0, 0, "RWWWW", 1},   // Game2
    {"Practice_Feelings", 0, 0, "RWWWW", 1},  // Game4
    {"Practice_Family", 0, 0, "RWWWW", 1},    // Game6
    {"Practice_Home", 0, 0, "RWWWW", 1},      // Game9
    {"Practice_School", 0, 0, "RWWWW", 1},    // Game12, its right answer dragged into the gap
};

// The drag family. 'R'/'W' is one "answer right|wrong" line each, a '*' at the end is
// "answer wrong all" (wrong answers until the game ends).
const Row kDragCourse[] = {
    {"Game4", 4, 1, "RWRWW", 2},  // GameDrag: the third wrong ends it, 2 right → 2
    // GameDragTipo2: a tile a blank, then Check; the third wrong Check, with five blanks
    // right, ends it: 6.25 → 6.
    {"Game11", 1, 2, "WWWWWWWWWWWWWWWWWWRRRRRWWWW", 6},
    {"Game13", 3, 2, "RRRRWWWW*", 1},       // Game10p2: three tiles and Check a panel; one right
                                            // panel, then the third wrong one → 1 × 10 ÷ 8
    {"Game16", 6, 2, "RWRWWW", 2},          // Game10_1: the fourth wrong, 2 × 1.25 → 2
    {"Game3", 3, 1, "WWWWWWWWWWWWWW*", 0},  // Ligar: six lines and OK; the third wrong OK → 0
};

const Row kDragPractice[] = {
    {"Practice_Opposites", 0, 0, "RRRWWWW", 3},  // Game5: the fourth wrong, points = right
    {"Practice_Plurals", 0, 0, "RWRWRWW", 3},    // Game7
    {"Game15", 0, 0, "RRWWRWW", 3},              // Game10: the map never offers it
};

constexpr const char* kPlayer = "Anna";
const std::string kPanel = "Score/Cartao/";

std::string key(int task) {
  return std::string(kPlayer) + "usuariopontos_didaticos_" + std::to_string(task);
}

// From the sign-in screen (an account stored) to the map with a new player without flights.
std::string toTheMap() {
  return "wait 16.5\n"
         "expect-scene Menu\n"
         "wait 3.5\n"
         "click ClicouPlayNew\n"
         "click Botao3D\n"
         "type Usuario " +
         std::string(kPlayer) +
         "\n"
         "click ClicouNew\n"
         "wait 5\n"
         "expect-scene Principal\n"
         "wait 1\n";
}

std::string play(const std::string& answers) {
  std::string s;
  for (char a : answers)
    s += a == 'R' ? "answer right\n" : a == 'W' ? "answer wrong\n" : "answer wrong all\n";
  return s;
}

// The result panel's points and which notice it shows, then OK back to back.
std::string result(int points, bool passed, bool practice, const std::string& back) {
  const std::string notice = kPanel + (passed ? "Parabens/" : "TryAgain/");
  return "wait 3\n"
         "expect-text " +
         kPanel + "Placar/Pontos " + std::to_string(points) + "\n" + "expect-visible " + notice +
         (practice ? "TextoPratica" : "Texto") + "\n" + "expect-hidden " + kPanel +
         "Botoes/BVoo\n" + "click " + kPanel +
         "Botoes/BOk\n"
         "wait 2\n"
         "expect-scene " +
         back + "\n" + "wait 1\n";
}

template <size_t N>
std::string courseScript(const Row (&rows)[N]) {
  std::string s = toTheMap();
  for (const Row& r : rows) {
    const std::string open = "log row " + std::string(r.scene) + "\nclick Cidade" +
                             std::to_string(r.lesson) + "\nclick EscolhaGame/Cartao/Acoes/Task" +
                             std::to_string(r.task) +
                             "\nwait 1\nclick Titulo/Cartao/Botoes/ClicouVai\nwait 2\n"
                             "expect-scene " +
                             r.scene + "\n";
    const int task = r.task == 2 ? r.lesson + 10 : r.lesson;
    s += open + play(r.answers) + result(r.points, r.points >= 7, false, "Principal") +
         "expect-pref-int " + key(task) + " " + std::to_string(r.points) + "\n";
    s += open + "answer right all\n" + result(10, true, false, "Principal") + "expect-pref-int " +
         key(task) + " 10\n";
  }
  return s + "log all rows played\n";
}

template <size_t N>
std::string practiceScript(const Row (&rows)[N]) {
  std::string s = toTheMap() + "click BtnPractice\nwait 2\nexpect-scene PracticeRoom\nwait 1\n";
  for (const Row& r : rows) {
    s += "log row " + std::string(r.scene) + "\nclick " + r.scene + "\nexpect-scene " + r.scene +
         "\n" + play(r.answers) + result(r.points, r.points >= 7, true, "PracticeRoom");
    for (int task = 1; task <= 20; ++task) s += "expect-pref-int " + key(task) + " 0\n";
  }
  return s + "log all rows played\n";
}

class ExercisesThroughTheBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumira-e2e-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    // A signed-in account: the sign-in screen moves on by itself.
    fs::create_directories(dir / "data");
    auto store = eng::SettingsStore::open(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(store && store->setString("usuario", "demo"));
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs script; on a failure, names the row whose lines were running.
  void run(const std::string& script) {
    const Outcome r = lumira::test::runApp(dir, "data", script, "--seed 7 --step 0.1");
    std::string row = "(before the first row)";
    std::istringstream out(r.output);
    for (std::string line; std::getline(out, line);)
      if (auto at = line.find("script: row "); at != std::string::npos) row = line.substr(at + 8);
    EXPECT_EQ(r.code, 0) << "failed in " << row << ":\n" << r.output;
    EXPECT_NE(r.output.find("all rows played"), std::string::npos) << r.output;
  }
  fs::path dir;
};

TEST_F(ExercisesThroughTheBinary, CourseScenesFromTheMapStoreTheirEarlyAndTheirFullPoints) {
  run(courseScript(kCourse));
}

TEST_F(ExercisesThroughTheBinary, PracticeScenesFromTheRoomShowTheirResultAndStoreNothing) {
  run(practiceScript(kPractice));
}

TEST_F(ExercisesThroughTheBinary, DragScenesFromTheMapStoreTheirEarlyAndTheirFullPoints) {
  run(courseScript(kDragCourse));
}

TEST_F(ExercisesThroughTheBinary, DragScenesFromTheRoomShowTheirResultAndStoreNothing) {
  run(practiceScript(kDragPractice));
}

}  // namespace
