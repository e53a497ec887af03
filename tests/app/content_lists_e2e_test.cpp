// The content-list boards, the sentence builder and the picture games through the real
// binary, scripted as a student meets them: a signed-in account, a new player without 3D
// (every task open); course scenes opened from the map (a run to the error limit, then a
// run with every answer right), practice scenes from the practice room (the result shown,
// nothing stored). The sentence builder is played by clicks alone, never a drag.
#include <gtest/gtest.h>

#include <string>

#include "support/exercise_play.h"

namespace {

using namespace lumira::test;
using Row = ScriptedRow;

const Row kCourse[] = {
    {"Game12", 2, 2, "WRWRW", 5},  // Game8_1_Principal: the third wrong in turn 5 gives 5
    {"Game7", 7, 1, "RRWWRW", 3},  // Game9_2_Principal: 3 × 10 ÷ 9
    {"Game5", 5, 1, "WWWWWW", 0},  // Game9Lum1 has no error limit: six turns
};

const Row kPractice[] = {
    {"Practice_Jobs", 0, 0, "RWWW", 1},     // Game3_1_Principal: 1 × 10 ÷ 8
    {"Practice_Weather", 0, 0, "RWWW", 1},  // Game1Lum1
};

std::string result(int points, const std::string& back) {
  return "wait 3\nexpect-text Score/Cartao/Placar/Pontos " + std::to_string(points) +
         "\nclick Score/Cartao/Botoes/BOk\nwait 2\nexpect-scene " + back + "\nwait 1\n";
}

std::string courseScript() {
  std::string s = toTheMap();
  for (const Row& r : kCourse) {
    const std::string key = scriptedPointsKey(scriptedTask(r));
    s += openFromTheMap(r) + answerLines(r.answers) + result(r.points, "Principal") +
         "expect-pref-int " + key + " " + std::to_string(r.points) + "\n";
    s += openFromTheMap(r) + "answer right all\n" + result(10, "Principal") + "expect-pref-int " +
         key + " 10\n";
  }
  return s + "log all rows played\n";
}

std::string practiceScript() {
  std::string s = toTheMap() + "click BtnPractice\nwait 2\nexpect-scene PracticeRoom\nwait 1\n";
  auto open = [](const std::string& scene) {
    return "log row " + scene + "\nclick " + scene + "\nwait 2\nexpect-scene " + scene + "\n";
  };
  for (const Row& r : kPractice)
    s += open(r.scene) + answerLines(r.answers) + result(r.points, "PracticeRoom");
  s += open("Practice_Routines") + "answer right all clicks\n" + result(10, "PracticeRoom");
  for (int task = 1; task <= 20; ++task) s += "expect-pref-int " + scriptedPointsKey(task) + " 0\n";
  return s + "log all rows played\n";
}

class ContentListsThroughTheBinary : public lumira::test::ScriptedExercises {
 protected:
  void run(const std::string& script) { ScriptedExercises::run(script, "--seed 7"); }
};

TEST_F(ContentListsThroughTheBinary, CourseScenesFromTheMapStoreTheirEarlyAndTheirFullPoints) {
  run(courseScript());
}

TEST_F(ContentListsThroughTheBinary, PracticeScenesFromTheRoomStoreNothingAndNeedNoDrag) {
  run(practiceScript());
}

}  // namespace
