// An exercise hands the renderer its hidden pictures (the next turns', a card's back) to
// be read ahead once its first frame is drawn; the map, whose hidden pictures (help pages)
// may never show, hands none. On the real scenes, with a renderer that records the
// pictures each frame draws and the ones it is asked to read ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "course/score.h"
#include "render/null_renderer.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"

namespace {

class Recording : public eng::render::NullRenderer {
 public:
  bool isNull() const override { return false; }
  void draw(const eng::render::DrawList& list) override {
    NullRenderer::draw(list);
    for (const auto& c : list.cmds)
      if (!c.sprite.empty()) drawn.insert(c.sprite);
  }
  void preparePictures(const std::vector<std::string>& names) override {
    asked.push_back(names);
    drawnBefore.push_back(drawn);
  }
  std::set<std::string> drawn;                  // every frame so far
  std::vector<std::vector<std::string>> asked;  // one list a request
  std::vector<std::set<std::string>> drawnBefore;
};

struct Cena {
  const char* nome;
  int licao, tarefa;                 // 0: opened from the practice room
  std::vector<std::string> figuras;  // the game's pictures; empty: none is asked for
};

void PrintTo(const Cena& c, std::ostream* os) { *os << c.nome; }

class PicturesAhead : public ::testing::TestWithParam<Cena> {
 protected:
  std::shared_ptr<Recording> screen = std::make_shared<Recording>();
  lumira::test::AppHarness h{{.loadFirstScene = false, .renderer = screen}};
};

TEST_P(PicturesAhead, AfterTheFirstFrameTheHiddenPicturesAreAskedForOnce) {
  const Cena& c = GetParam();
  lumira::Estaticos::USUARIOEMJOGO = "Ana";
  lumira::Estaticos::LESSON_ESCOLHIDA = c.licao;
  lumira::Estaticos::GAME_ATUAL = c.tarefa;
  lumira::Resultado::defineDestino(c.licao ? lumira::Resultado::Destino::Curso
                                           : lumira::Resultado::Destino::Pratica);
  ASSERT_TRUE(h.loadScene(c.nome));
  EXPECT_TRUE(screen->asked.empty()) << "nothing before the first frame";
  h.step(30);
  if (c.figuras.empty()) {
    EXPECT_TRUE(screen->asked.empty()) << "the map holds nothing ahead";
    return;
  }
  ASSERT_EQ(screen->asked.size(), 1u) << "asked once, after the first frame";
  const auto& asked = screen->asked[0];
  const auto& shown = screen->drawnBefore[0];
  EXPECT_FALSE(shown.empty()) << "the first frame came first";
  for (const std::string& n : asked) EXPECT_FALSE(shown.count(n)) << n << " was drawn already";
  // Each of the game's pictures is drawn at the first frame or read ahead, once.
  for (const std::string& n : c.figuras)
    EXPECT_EQ(shown.count(n) + std::count(asked.begin(), asked.end(), n), 1u) << n;

  h.loadScene(c.nome);  // played again: its own first frame asks again
  h.step(2);
  EXPECT_EQ(screen->asked.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PicturesAhead,
    ::testing::Values(Cena{"Game2",
                           2,
                           1,  // the animals come after the first word
                           {"ex-dog", "ex-cow", "ex-pig", "ex-horse", "ex-duck", "ex-rooster"}},
                      Cena{"Practice_Memory", 0, 0, {"carta-costas"}},  // the cards turn over
                      Cena{"Practice_Weather", 0, 0, {"wx-storm", "wx-cloud"}},
                      Cena{"Principal", 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
