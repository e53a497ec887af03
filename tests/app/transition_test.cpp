// The loading panel between screens: it fades in over the screen it leaves, and a copy
// of it fades out over the screen that comes, which takes clicks from its first frame.
#include <gtest/gtest.h>

#include <optional>

#include "shell/estaticos.h"
#include "shell/transicao.h"
#include "support/app_harness.h"
#include "ui/canvas.h"
#include "ui/ui.h"
#include "ui/query.h"

namespace {

using lumira::Estaticos;
using lumira::test::AppHarness;
namespace transicao = lumira::transicao;

float opacidade(AppHarness& h, const char* painel) {
  eng::GameObject* o = h.find(painel);
  auto* g = o ? o->get<eng::ui::CanvasGroup>() : nullptr;
  return g ? g->alpha : -1.f;
}

TEST(LoadingPanel, FadesInOverTheOldScreenAndOutOverTheNewOne) {
  AppHarness h;
  ASSERT_TRUE(h.loadScene("Menu"));
  h.advance(3.1);
  eng::GameObject* menu = h.find("Menu");
  ASSERT_NE(menu, nullptr);
  auto* dono = menu->getAll<eng::Component>().front();  // the screen's own component
  dono->startRoutine(Estaticos::CARREGA_CENA("PracticeRoom"));
  EXPECT_FLOAT_EQ(opacidade(h, "Load"), 0.f) << "it starts clear, not with a flash";
  float antes = 0, ultima = 0;
  while (h.sceneName() == "Menu") {
    ultima = opacidade(h, "Load");
    EXPECT_GE(ultima, antes) << "it only grows while the load runs";
    antes = ultima;
    h.step();
    ASSERT_LT(h.engine().clock().time, 10.0);
  }
  EXPECT_GT(ultima, 0.f);
  EXPECT_EQ(h.find("Load"), nullptr);
  eng::GameObject* saida = h.find("LoadSaida");
  ASSERT_NE(saida, nullptr) << "a copy lies over the new screen";
  // From where the panel was (it may have moved on in the frame the screen changed).
  EXPECT_GT(opacidade(h, "LoadSaida"), 0.f);
  EXPECT_LE(opacidade(h, "LoadSaida"), ultima + h.dt() / transicao::kEntrada + 1e-4f);
  EXPECT_EQ(saida->child("CarregaBarra"), nullptr) << "a load started now finds its own bar";

  // The new screen takes a press under the fading copy.
  eng::GameObject* volta = h.find("Canvas/BtnVolta");
  ASSERT_NE(volta, nullptr);
  Estaticos::USUARIOEMJOGO = "Ana";
  EXPECT_TRUE(eng::ui::click(h.engine(), *volta)) << "the map button answers at once";
  h.step();
  EXPECT_NE(h.find("Load"), nullptr) << "the press went through: the next load began";
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 5.0));
  h.advance(transicao::kSaida + 0.05);
  EXPECT_EQ(h.find("LoadSaida"), nullptr) << "and the copy is gone";
  h.advance(2.0);
  EXPECT_EQ(h.engine().nextWakeUp(), std::nullopt) << "leaving a still screen idle";
}

TEST(LoadingPanel, AFailedLoadLeavesNothingToFade) {
  AppHarness h;
  ASSERT_TRUE(h.loadScene("Menu"));
  h.step();
  auto* dono = h.find("Menu")->getAll<eng::Component>().front();
  dono->startRoutine(Estaticos::CARREGA_CENA("NoSuchScene"));
  h.advance(1.0);
  EXPECT_EQ(h.find("Load"), nullptr);
  EXPECT_EQ(h.find("LoadSaida"), nullptr);
  ASSERT_TRUE(h.loadScene("PracticeRoom"));
  h.step();
  EXPECT_EQ(h.find("LoadSaida"), nullptr) << "a later change of screen shows no stale fade";
}

}  // namespace
