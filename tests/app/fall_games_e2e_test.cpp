// The falling, floating, balloon, listening, hangman, cloud, catching and pairing games
// through the real binary, scripted as a student plays them: a signed-in account, a new
// player without flights (every task open); course scenes opened from the map, practice
// scenes from the practice room; answered through the real input path ("answer
// right|wrong", with "clicks" a whole game without a single drag). One app run plays every
// row of a table.
//
// The clock steps 1/30 s a frame: the catching game's words fall while the scripted drag
// of its basket runs (ten frames), so a coarser step would let a word land mid-drag.
#include <gtest/gtest.h>

#include <string>

#include "support/exercise_play.h"

namespace {

using namespace lumira::test;
// A row's answers are script lines, separated by ';'.
using Row = ScriptedRow;

// Course scenes: a run to the error limit stores its early points, then one all right 10.
const Row kCourse[] = {
    // Game16: the third wrong sentence ends it; right sentences count, 5 here.
    {"Game18", 8, 2,
     "answer right;answer right;answer wrong;answer right;answer right;answer wrong;"
     "answer right;answer wrong",
     5},
    // principal20: the fourth wrong word ends it; points = right words.
    {"Game20", 10, 2,
     "answer right;answer wrong;answer wrong;answer right;answer wrong;answer wrong", 2},
};

// Practice scenes: the result is shown in practice words and nothing is stored.
const Row kPractice[] = {
    {"Practice_Listening", 0, 0, "answer right;answer wrong all", 1},  // 1 × 10 ÷ 8
    {"Jogo_Forca", 0, 0, "answer right;answer wrong all", 1},       // the third lost word ends it
    {"Practice_Wishes", 0, 0, "answer right;answer wrong all", 1},  // 1 × 10 ÷ 6
    {"Practice_Catch", 0, 0, "answer wrong;answer right all", 9},   // 10 − misjudged words
    {"Practice_Catch", 0, 0, "answer right all clicks", 10},        // without a drag
    {"Practice_Injuries", 0, 0, "answer wrong;answer wrong;answer right all", 8},
};

const std::string kPanel = "Score/Cartao/";

// The result panel's points and which notice it shows, then OK back.
std::string result(int points, bool practice, const std::string& back) {
  const std::string notice = kPanel + (points >= 7 ? "Parabens/" : "TryAgain/");
  return "wait 3\nexpect-text " + kPanel + "Placar/Pontos " + std::to_string(points) + "\n" +
         "expect-visible " + notice + (practice ? "TextoPratica" : "Texto") + "\n" + "click " +
         kPanel + "Botoes/BOk\nwait 2\nexpect-scene " + back + "\nwait 1\n";
}

std::string courseScript() {
  std::string s = toTheMap();
  for (const Row& r : kCourse) {
    const std::string open = openFromTheMap(r);
    const std::string key = scriptedPointsKey(scriptedTask(r));
    s += open + scriptLines(r.answers) + result(r.points, false, "Principal") + "expect-pref-int " +
         key + " " + std::to_string(r.points) + "\n";
    // All right, without a single drag: words carried by a click and dropped by a click.
    s += open + "answer right all clicks\n" + result(10, false, "Principal") + "expect-pref-int " +
         key + " 10\n";
  }
  return s + "log all rows played\n";
}

std::string practiceScript() {
  std::string s = toTheMap() + "click BtnPractice\nwait 2\nexpect-scene PracticeRoom\nwait 1\n";
  for (const Row& r : kPractice) {
    s += "log row " + std::string(r.scene) + " " + r.answers + "\nclick " + r.scene +
         "\nexpect-scene " + r.scene + "\n" + scriptLines(r.answers) +
         result(r.points, true, "PracticeRoom");
    for (int task = 1; task <= 20; ++task)
      s += "expect-pref-int " + scriptedPointsKey(task) + " 0\n";
  }
  return s + "log all rows played\n";
}

class FallGamesThroughTheBinary : public ScriptedExercises {
 protected:
  void run(const std::string& script) { ScriptedExercises::run(script, "--seed 7 --step 0.0333"); }
};

TEST_F(FallGamesThroughTheBinary, CourseScenesFromTheMapStoreTheirEarlyAndTheirFullPoints) {
  run(courseScript());
}

TEST_F(FallGamesThroughTheBinary, PracticeScenesFromTheRoomShowTheirResultAndStoreNothing) {
  run(practiceScript());
}

}  // namespace
