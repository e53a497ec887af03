// The puzzle-like exercises through the real binary, scripted as a student plays them:
// the course scenes opened from the map (the best points stored, the result panel's
// points), the practice scenes from the practice room (a result, nothing stored). The
// bomb is played without a single drag: each piece is carried by two clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/settings_store.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;
using lumira::test::Outcome;

// From the stored sign-in to the map, as player Anna (3D flights done up to lesson 8, so
// lessons 2 and 9 are open and the closing animation is not due).
const std::string kAoMapa =
    "wait 16\nexpect-scene Menu\nwait 3.5\nclick ClicouPlayLoad\nclick Usu1\nclick BoKL\n"
    "wait 3\nexpect-scene Principal\n";

std::string tarefa(int cidade, int task, const std::string& cena) {
  return "click Cidade" + std::to_string(cidade) + "\nwait 1.5\nclick Task" + std::to_string(task) +
         "\nwait 1.5\nclick ClicouVai\nwait 4\nexpect-scene " + cena + "\n";
}

std::string praticar(const std::string& cena) {
  return "click BtnPractice\nwait 3\nexpect-scene PracticeRoom\nclick " + cena +
         "\nwait 3\nexpect-scene " + cena + "\n";
}

std::string pontos(int task) { return "Annausuariopontos_didaticos_" + std::to_string(task); }

class PuzzleGamesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumira-puzzle-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    auto store = eng::SettingsStore::open(dir / "data" / "prefs.sqlite");
    ASSERT_NE(store, nullptr);
    store->setString("usuario", "demo");
    store->setString("usuario_usuarios", "Anna,");
    store->setInt("Anna", 1);
    for (int n = 1; n <= 20; ++n)
      if (n != 2 && n != 19) store->setInt(pontos(n), 8);
    for (int l = 0; l <= 8; ++l) store->setInt("Annavoo_" + std::to_string(l), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  Outcome run(const std::string& script) { return lumira::test::runApp(dir, "data", script); }
  fs::path dir;
};

TEST_F(PuzzleGamesE2E, AnimalSoundsFromTheMapAllRightThenAtTheErrorLimit) {
  const Outcome r = run(kAoMapa + tarefa(2, 1, "Game2") +
                        "answer right all\nwait 1\nexpect-text Pontos 10\n"
                        "expect-pref-int " +
                        pontos(2) +
                        " 10\nclick BOk\nwait 3\n"
                        "expect-scene Principal\n" +
                        tarefa(2, 1, "Game2") +
                        "answer right\nanswer wrong all\nwait 1\nexpect-text Pontos 2\n"
                        "expect-pref-int " +
                        pontos(2) + " 10\n");
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(PuzzleGamesE2E, TheCrimeFromTheMapSolvedThenLost) {
  const Outcome r = run(kAoMapa + tarefa(9, 2, "Game19") +
                        "click BtnStart\nanswer right all\nwait 4\nexpect-text Pontos 10\n"
                        "expect-pref-int " +
                        pontos(19) + " 10\nclick BOk\nwait 3\n" + tarefa(9, 2, "Game19") +
                        "click BtnStart\nanswer wrong all\nwait 5\nexpect-text Pontos 0\n"
                        "expect-pref-int " +
                        pontos(19) + " 10\n");
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(PuzzleGamesE2E, PracticeMemoryAndBombShowAResultAndStoreNothing) {
  std::string carrega;  // each pair by the click-to-carry way, no drag
  for (int i = 1; i <= 6; ++i)
    carrega +=
        "click Comeco" + std::to_string(i) + "\nclick Final" + std::to_string(i) + "\nwait 2\n";
  const Outcome r = run(kAoMapa + praticar("Practice_Memory") +
                        "answer right all\nwait 1\nexpect-text Pontos 10\nclick BOk\nwait 3\n" +
                        "expect-scene PracticeRoom\nclick Practice_Bomb\nwait 3\n"
                        "click BtnStart\n" +
                        carrega +
                        "wait 6\nexpect-text Pontos 10\nclick BOk\nwait 3\nexpect-scene "
                        "PracticeRoom\n");
  EXPECT_EQ(r.code, 0) << r.output;
}

// Left alone, the bomb's clock runs out: "answer timeout" waits for it, and the game ends
// at 0 with the one result panel (larger fixed frames keep the 45 s short).
TEST_F(PuzzleGamesE2E, TheBombLeftAloneExplodesAtZero) {
  const Outcome r = lumira::test::runApp(
      dir, "data",
      kAoMapa + praticar("Practice_Bomb") +
          "click BtnStart\nanswer timeout\nwait 3\nexpect-text Pontos 0\nclick BOk\nwait 3\n"
          "expect-scene PracticeRoom\n",
      "--step 0.05");
  EXPECT_EQ(r.code, 0) << r.output;
}

}  // namespace
