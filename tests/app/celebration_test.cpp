// The result panel's celebration, frame by frame on the real panel: the points pop in and
// the confetti flies, and through all of it the points label keeps the glyph size it has
// at rest (the renderer makes a label once per text, size and colour: a pop that asked
// for a new size every frame made a new label every frame), the buttons take presses,
// and afterwards nothing moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "course/score.h"
#include "render/draw_list.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "tween/tween_system.h"
#include "ui/particle_burst.h"
#include "ui/query.h"
#include "ui/ui_system.h"

namespace {

using lumira::Estaticos;
using lumira::test::AppHarness;

const eng::render::DrawCmd* drawnBy(AppHarness& h, const eng::GameObject* o) {
  for (const auto& c : h.engine().service<eng::render::DrawList>()->cmds)
    if (c.source == o && c.kind == eng::render::DrawCmd::Kind::Text) return &c;
  return nullptr;
}

int piecesFlying(AppHarness& h) {
  int n = 0;
  for (const char* path : {"Score/Festa/Esquerda", "Score/Festa/Direita"})
    if (auto* b = h.get<eng::ui::ParticleBurst>(path)) n += b->aliveCount();
  return n;
}

bool hitsButton(AppHarness& h, eng::GameObject& button) {
  auto* ui = h.engine().service<eng::ui::UiSystem>();
  for (eng::GameObject* o = ui->raycast(eng::ui::screenCenter(button)); o; o = o->parent())
    if (o == &button) return true;
  return false;
}

class Celebration : public ::testing::Test {
 protected:
  void SetUp() override {
    Estaticos::USUARIOEMJOGO = "Ana";
    Estaticos::LESSON_ESCOLHIDA = 2;
    Estaticos::GAME_ATUAL = 1;
    ASSERT_TRUE(h.loadScene("GameTeste"));
    h.step();
  }
  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(Celebration, ThePointsPopInFromTheirRestingLabelWhileTheConfettiFliesPastFreeButtons) {
  lumira::ChamaScore(10);
  h.step();
  eng::GameObject* pontos = h.find("Score/Cartao/Placar/Pontos");
  eng::GameObject* ok = h.find("Score/Cartao/Botoes/BOk");
  ASSERT_NE(pontos, nullptr);
  ASSERT_NE(ok, nullptr);
  struct Frame {
    float glyphSize, height;
    int pieces;
    bool okFree;
  };
  std::vector<Frame> frames;
  for (int i = 0; i < 3 * 60; ++i) {
    h.step();
    const eng::render::DrawCmd* c = drawnBy(h, pontos);
    ASSERT_NE(c, nullptr) << "frame " << i;
    EXPECT_EQ(c->text, "10");
    frames.push_back({c->fontSize / c->lookScale, c->corners[3].y - c->corners[0].y,
                      piecesFlying(h), eng::ui::isInteractable(*ok) && hitsButton(h, *ok)});
  }
  const Frame& rest = frames.back();
  const auto [low, high] =
      std::minmax_element(frames.begin(), frames.end(),
                          [](const Frame& a, const Frame& b) { return a.height < b.height; });
  EXPECT_LT(low->height, 0.6f * rest.height) << "the points grow in from small";
  EXPECT_GT(high->height, 1.02f * rest.height) << "and overshoot a little";
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    EXPECT_NEAR(frames[i].glyphSize, rest.glyphSize, 1e-3f) << "one label for the whole pop";
    EXPECT_TRUE(frames[i].okFree) << "the confetti never stands in a button's way";
  }
  EXPECT_GT(frames[1].pieces, 50) << "the confetti bursts as the panel opens";
  const auto landed =
      std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.pieces == 0; });
  ASSERT_NE(landed, frames.end());
  EXPECT_LT(landed - frames.begin(), 2 * 60) << "and is gone within two seconds";
  EXPECT_EQ(eng::tween::TweenSystem::of(h.engine())->running(), 0u);
  EXPECT_EQ(h.engine().nextWakeUp(), std::nullopt) << "the still panel asks for no frames";
}

}  // namespace
