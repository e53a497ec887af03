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

#include <string>

#include "support/exercise_play.h"

namespace {

using namespace lumira::test;
using Row = ScriptedRow;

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

const std::string kPanel = "Score/Cartao/";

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
    const std::string key = scriptedPointsKey(scriptedTask(r));
    s += openFromTheMap(r) + answerLines(r.answers) +
         result(r.points, r.points >= 7, false, "Principal") + "expect-pref-int " + key + " " +
         std::to_string(r.points) + "\n";
    s += openFromTheMap(r) + "answer right all\n" + result(10, true, false, "Principal") +
         "expect-pref-int " + key + " 10\n";
  }
  return s + "log all rows played\n";
}

template <size_t N>
std::string practiceScript(const Row (&rows)[N]) {
  std::string s = toTheMap() + "click BtnPractice\nwait 2\nexpect-scene PracticeRoom\nwait 1\n";
  for (const Row& r : rows) {
    s += "log row " + std::string(r.scene) + "\nclick " + r.scene + "\nexpect-scene " + r.scene +
         "\n" + answerLines(r.answers) + result(r.points, r.points >= 7, true, "PracticeRoom");
    for (int task = 1; task <= 20; ++task)
      s += "expect-pref-int " + scriptedPointsKey(task) + " 0\n";
  }
  return s + "log all rows played\n";
}

class ExercisesThroughTheBinary : public lumira::test::ScriptedExercises {
 protected:
  void run(const std::string& script) { ScriptedExercises::run(script, "--seed 7 --step 0.1"); }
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
