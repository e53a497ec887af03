// The app's routines that wait on objects other components own: the objects (and their
// parents) go while the routines wait, and nothing reads freed memory (run under ASan).
#include <gtest/gtest.h>

#include "core/component.h"
#include "core/log.h"
#include "shell/estaticos.h"
#include "shell/kro_tween.h"
#include "support/app_harness.h"
#include "tween/tween_system.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/rect_transform.h"

namespace {

using eng::GameObject;
using lumira::KroTween;
using lumira::test::AppHarness;

// A screen component that starts the app's routines, as a button handler would.
class Tela : public eng::Component {};

class LandedRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::setSink([this](eng::log::Level l, std::string_view m) {
      if (l == eng::log::Level::Error) errors.emplace_back(m);
    });
    tela = e().createObject("Tela")->add<Tela>();
  }
  void TearDown() override { eng::log::setSink({}); }
  eng::Engine& e() { return h.engine(); }

  AppHarness h{{.loadFirstScene = false}};
  Tela* tela = nullptr;
  std::vector<std::string> errors;
};

// The loading panel taken away (with its bar and airplane) while the loader waits, and
// then the scene can't be loaded: the loader's clean-up finds the panel already gone.
TEST_F(LandedRoutines, TheLoaderOutlivesItsPanel) {
  tela->startRoutine(lumira::Estaticos::CARREGA_CENA("Nenhuma"));
  h.step();
  GameObject* painel = h.find("Load");
  ASSERT_NE(painel, nullptr);
  e().destroy(painel);
  h.advance(1);
  EXPECT_EQ(h.findAny("Load"), nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{"scene not found: Nenhuma"});
  EXPECT_EQ(e().routines().count(), 0u);
}

// KroTween's target and its parent go during the records' delay; the routines end
// without a tween, and a second animator on a live object is untouched.
TEST_F(LandedRoutines, KroTweenRoutinesEndWhenTheirTargetGoes) {
  GameObject* canvas = e().createObject("Canvas");
  canvas->add<eng::ui::Canvas>();
  auto animado = [&](const char* nome, GameObject* pai) {
    GameObject* o = e().createObject(nome, pai);
    o->add<eng::ui::RectTransform>();
    o->add<eng::ui::Image>();
    return o;
  };
  GameObject* pai = animado("Pai", canvas);
  GameObject* alvo = animado("Alvo", pai);
  GameObject* outro = animado("Outro", canvas);
  GameObject* controle = e().createObject("Controle", canvas);
  controle->setActive(false);
  auto anima = [&](GameObject* go) {
    auto* k = controle->add<KroTween>();
    k->go = go;
    k->escala = {true, true, {}, {2, 2, 2}, 1, 0.5f, eng::tween::Ease::Linear};
    k->posicao = {true, true, {}, {100, 0, 0}, 1, 0.5f, eng::tween::Ease::Linear, true};
    k->rotacao = {true, true, {}, {0, 0, 90}, 1, 0.5f, eng::tween::Ease::Linear};
    k->varAlpha = {true, true, 0, 0.5f, 1, 0.5f, false};
    return k;
  };
  anima(alvo);
  anima(outro);
  controle->setActive(true);
  h.advance(0.25);
  e().destroy(pai);
  h.advance(2);
  EXPECT_EQ(outro->localScale, eng::Vec3(2, 2, 2));
  EXPECT_EQ(outro->get<eng::ui::RectTransform>()->anchoredPosition, eng::Vec2(100, 0));
  EXPECT_EQ(e().routines().count(), 0u);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
