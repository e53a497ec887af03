// The ten-question boards through the real binary, scripted as a student plays them: each
// course board opened from the map by a signed-in player whose earlier lessons are done,
// each practice board from the practice room; answered with "answer right|wrong" (clicks
// only: these boards have no drag).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;
using lumira::NomesPlayerPrefs;

struct Rota {
  const char* cena;
  int licao, tarefa;    // 0: from the practice room
  const char* jogadas;  // the answer lines, separated by ';'
  int pontos;
  const char* opcoes = "";  // more options of the binary
};

void PrintTo(const Rota& r, std::ostream* os) { *os << r.cena << " " << r.jogadas; }

class BoardsEndToEnd : public ::testing::TestWithParam<Rota> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumira-boards-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir); }

  // A signed-in account with the player Anna, every lesson before `licao` passed and flown
  // (and task 1 of it, for a task 2).
  void seed(int licao, int tarefa) {
    lumira::test::AppHarness h{{.loadFirstScene = false, .dataDir = dir / "data"}};
    auto& s = h.store();
    s.setString(NomesPlayerPrefs::USUARIO, "demo");
    s.setString(NomesPlayerPrefs::DADOS_ALUNO, "5*N*Demo Student*2*a*b*c*d*demo@school.org");
    s.setString(NomesPlayerPrefs::DADOS_USUARIOS, "Anna,");
    s.setInt("Anna", 1);
    s.setInt(NomesPlayerPrefs::PRI_ACESSO, 1);
    for (int l = 1; l < licao; ++l) {
      s.setInt(NomesPlayerPrefs::pontos("Anna", l), 10);
      s.setInt(NomesPlayerPrefs::pontos("Anna", l + 10), 10);
      s.setInt(NomesPlayerPrefs::voo("Anna", l), 1);
    }
    if (tarefa == 2) s.setInt(NomesPlayerPrefs::pontos("Anna", licao), 10);
  }

  // From the sign-in screen to the map with the seeded player.
  static std::string toTheMap() {
    return "wait 16\nexpect-scene Menu\nclick ClicouPlayLoad\nclick Vaga1\nclick BoKL\n"
           "expect-scene Principal\nwait 2\n";
  }

  fs::path dir;
};

TEST_P(BoardsEndToEnd, PlayedFromTheMapOrThePracticeRoom) {
  const Rota& r = GetParam();
  const bool curso = r.licao > 0;
  seed(curso ? r.licao : 1, r.tarefa);
  std::string script = toTheMap();
  const int tarefa = r.tarefa == 1 ? r.licao : r.licao + 10;
  if (curso)
    script += "click Cidade" + std::to_string(r.licao) + "\nwait 1\nclick Task" +
              std::to_string(r.tarefa) + "\nwait 1\nclick ClicouVai\n";
  else
    script +=
        "click BtnPractice\nexpect-scene PracticeRoom\nwait 1\nclick " + std::string(r.cena) + "\n";
  script += "expect-scene " + std::string(r.cena) + "\n";
  for (std::string rest = r.jogadas; !rest.empty();) {
    const size_t cut = rest.find(';');
    script += rest.substr(0, cut) + "\n";
    rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
  }
  // The points, and the panel's notice: passed (7 or more) or try again, in course or
  // practice words.
  script += "wait 3\nexpect-text Score/Cartao/Placar/Pontos " + std::to_string(r.pontos) + "\n" +
            "expect-visible Score/Cartao/" + (r.pontos >= 7 ? "Parabens/" : "TryAgain/") +
            (curso ? "Texto" : "TextoPratica") + "\n";
  if (curso) {
    script += "expect-pref-int " + NomesPlayerPrefs::pontos("Anna", tarefa) + " " +
              std::to_string(r.pontos) + "\nclick BOk\nexpect-scene Principal\n";
  } else {
    for (int t = 1; t <= 20; ++t)
      script += "expect-pref-int " + NomesPlayerPrefs::pontos("Anna", t) + " " + "0\n";
    script += "click BOk\nexpect-scene PracticeRoom\n";
  }
  const auto out = lumira::test::runApp(dir, "data", script, std::string("--seed 3 ") + r.opcoes);
  EXPECT_EQ(out.code, 0) << script << "\n" << out.output;
}

// A board without a clock never runs out: "answer timeout" there is a script error,
// reported at once and naming the question, not a two-minute wait.
TEST_F(BoardsEndToEnd, AnswerTimeoutOnABoardWithoutAClockFailsAtOnce) {
  seed(1, 0);
  const std::string script = toTheMap() +
                             "click BtnPractice\nexpect-scene PracticeRoom\nwait 1\n"
                             "click Practice_Transport\nexpect-scene Practice_Transport\n"
                             "answer timeout\n";
  const auto out = lumira::test::runApp(dir, "data", script, "--seed 3");
  EXPECT_NE(out.code, 0) << out.output;
  EXPECT_NE(out.output.find("question 1 (list item"), std::string::npos) << out.output;
  EXPECT_NE(out.output.find("has no clock"), std::string::npos) << out.output;
  EXPECT_EQ(out.output.find("did not run out"), std::string::npos) << "no wait for a clock";
}

INSTANTIATE_TEST_SUITE_P(
    EveryBoard, BoardsEndToEnd,
    ::testing::Values(Rota{"Game17", 7, 2, "answer right all", 10},
                      Rota{"Game17", 7, 2, "answer right;answer wrong all", 1},
                      Rota{"Game9", 9, 1, "answer right all", 10},
                      Rota{"Game9", 9, 1, "answer right;answer right;answer wrong all", 2},
                      Rota{"Game8", 8, 1, "answer right all", 10},
                      Rota{"Game8", 8, 1, "answer wrong all", 0},
                      Rota{"Game10", 10, 1, "answer right all", 10},
                      // Wrong is letting the clock run out (31 s a word):
                      // larger fixed frames keep the run short.
                      Rota{"Game10", 10, 1, "answer wrong all", 0, "--step 0.05"},
                      Rota{"Game10", 10, 1,
                           "answer right;answer timeout;answer right;"
                           "answer timeout all",
                           2, "--step 0.05"},
                      Rota{"Practice_Transport", 0, 0, "answer right all", 10},
                      Rota{"Practice_Transport", 0, 0, "answer wrong;answer right;answer wrong all",
                           1}),
    [](const auto& info) {
      std::string n = std::string(info.param.cena) + "_" + info.param.jogadas;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
