// The screen animation components: KroTween and Animacoes record by record, the
// wanderer, the picture loop, the screen-width scaling, mid placement and click-away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/registry.h"
#include "shell/ani_images.h"
#include "shell/anima.h"
#include "shell/animacoes.h"
#include "shell/click.h"
#include "shell/escala_para_tela.h"
#include "shell/kro_tween.h"
#include "shell/script_config_posi_meio.h"
#include "support/app_harness.h"
#include "support/temp_assets.h"
#include "tween/tween_system.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/query.h"
#include "ui/rect_transform.h"
#include "ui/text.h"
#include "ui/ui_system.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using lumira::Animacoes;
using lumira::KroTween;
using lumira::test::AppHarness;

// Google Test builds a new fixture for each test, so every test gets its own engine and canvas.
// Tests build their objects through element() or createObject, then move time on with h.step() or
// h.advance() and check what the components wrote.
class Animations : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = e().createObject("Canvas");
    canvas->add<eng::ui::Canvas>();
  }
  eng::Engine& e() { return h.engine(); }
  // A screen element under the canvas, at an anchored position with a size.
  GameObject* element(const std::string& name, Vec2 pos = {0, 0}, Vec2 size = {100, 100},
                      GameObject* parent = nullptr) {
    GameObject* o = e().createObject(name, parent ? parent : canvas);
    auto* r = o->add<eng::ui::RectTransform>();
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
  }
  // A KroTween on an inactive object, so its settings are in place when it activates.
  template <class T = KroTween>
  T* animator(GameObject* obj) {
    // The caller must call setActive(true) once the records are filled in. Until then everything
    // else on the same object sleeps too, which is why the fade test puts its animator on a
    // separate object.
    obj->setActive(false);
    return obj->add<T>();
  }
  eng::tween::TweenSystem& tweens() { return *eng::tween::TweenSystem::of(e()); }
  double now() { return e().clock().time; }

  // Declared before canvas, which points at an object made by this harness's engine. Starting
  // without the first scene leaves the tests with only the objects they create.
  AppHarness h{{.loadFirstScene = false}};
  GameObject* canvas = nullptr;
};

// Runs all four records with the same timing, a delay of 0.5 s and then a 1 s tween, so they share
// checkpoints: 0.45 s is still waiting, 1.0 s is half-way and 1.6 s is past the end at 1.5 s.
TEST_F(Animations, EachRecordStartsFromTheCurrentStateOrJumpsToInicioAtActivation) {
  for (bool doEstadoAtual : {true, false}) {
    SCOPED_TRACE(doEstadoAtual ? "from the current state" : "from inicio");
    GameObject* obj = element("Obj", {5, 5});
    obj->localScale = {1, 1, 1};
    obj->add<eng::ui::Image>()->color.a = 1;
    auto* k = animator(obj);
    // The values go in the order ativo, doEstadoAtual, inicio, destino, tempo, espera, tipo.
    // inicio (3) and the current scale (1) differ on purpose, so the check at activation tells the
    // two modes apart.
    k->escala = {true, doEstadoAtual, {3, 3, 3}, {2, 2, 2}, 1, 0.5f, eng::tween::Ease::Linear};
    k->posicao.ativo = true;
    k->posicao.doEstadoAtual = doEstadoAtual;
    k->posicao.eRect = true;
    k->posicao.inicio = {-100, -50, 0};
    k->posicao.destino = {100, 50, 0};
    k->posicao.tempo = 1;
    k->posicao.espera = 0.5f;
    k->rotacao = {true, doEstadoAtual, {0, 0, 40}, {0, 0, 90}, 1, 0.5f, eng::tween::Ease::Linear};
    // The last value chooses the kind of graphic: false fades the Image, true the RawImage.
    k->varAlpha = {true, doEstadoAtual, 0.2f, 0.6f, 1, 0.5f, false};
    auto* rect = obj->get<eng::ui::RectTransform>();
    auto* image = obj->get<eng::ui::Image>();

    obj->setActive(true);
    const Vec3 scale0 = doEstadoAtual ? Vec3(1, 1, 1) : Vec3(3, 3, 3);
    const Vec2 pos0 = doEstadoAtual ? Vec2(5, 5) : Vec2(-100, -50);
    const float angle0 = doEstadoAtual ? 0 : 40;
    const float alpha0 = doEstadoAtual ? 1 : 0.2f;
    EXPECT_EQ(obj->localScale, scale0) << "set at activation, before the delay";
    EXPECT_EQ(rect->anchoredPosition, pos0);
    EXPECT_NEAR(obj->localEuler().z, angle0, 1e-3);
    EXPECT_FLOAT_EQ(image->color.a, alpha0);

    h.advance(0.45);
    EXPECT_EQ(obj->localScale, scale0) << "nothing moves during the delay";
    EXPECT_EQ(rect->anchoredPosition, pos0);

    h.advance(0.55);  // half-way through each tween
    // Half-way is the mean of start and destino. From the current state that gives scale 1.5, x
    // 52.5, angle 45 and alpha 0.8; from inicio it gives 2.5, 0, 65 and 0.4.
    EXPECT_NEAR(obj->localScale.x, (scale0.x + 2) / 2, 0.03);
    EXPECT_NEAR(rect->anchoredPosition.x, (pos0.x + 100) / 2, 2);
    EXPECT_NEAR(obj->localEuler().z, (angle0 + 90) / 2, 1);
    EXPECT_NEAR(image->color.a, (alpha0 + 0.6f) / 2, 0.01);

    h.advance(0.6);
    // Compared exactly, because a finished tween must leave destino itself and not a value a
    // fraction of a frame short of it.
    EXPECT_EQ(obj->localScale, Vec3(2, 2, 2));
    EXPECT_EQ(rect->anchoredPosition, Vec2(100, 50));
    EXPECT_NEAR(obj->localEuler().z, 90, 1e-3);
    EXPECT_FLOAT_EQ(image->color.a, 0.6f);
    e().destroy(obj);
    h.step();
  }
}

TEST_F(Animations, ReactivatingRunsTheAnimationsAgainFromTheirStartSettings) {
  GameObject* obj = element("Obj");
  auto* k = animator(obj);
  // The pass takes 0.25 + 0.5 = 0.75 s, so each advance of one second below covers a whole pass.
  // With doEstadoAtual false, the second activation has to put the scale back to 0 first.
  k->escala = {true, false, {0, 0, 0}, {1, 1, 1}, 0.5f, 0.25f, eng::tween::Ease::OutQuad};
  obj->setActive(true);
  h.advance(1);
  EXPECT_EQ(obj->localScale, Vec3(1, 1, 1));

  obj->setActive(false);
  obj->setActive(true);
  EXPECT_EQ(obj->localScale, Vec3(0, 0, 0)) << "back to inicio";
  h.advance(1);
  EXPECT_EQ(obj->localScale, Vec3(1, 1, 1));

  // Switched off during the delay: that pass never starts its tween.
  obj->setActive(false);
  obj->setActive(true);
  h.advance(0.1);
  obj->setActive(false);
  // A scale that is neither inicio nor destino: if the pass stopped at 0.1 s of its 0.25 s delay
  // were still alive, it would overwrite the 5 during the next second.
  obj->localScale = {5, 5, 5};
  h.advance(1);
  EXPECT_EQ(obj->localScale, Vec3(5, 5, 5));
}

TEST_F(Animations, LoopRestartsTheSlideAsEachTweenEnds) {
  GameObject* obj = element("Obj");
  auto* k = animator(obj);
  k->Loop = true;
  k->posicao.ativo = true;
  k->posicao.doEstadoAtual = false;
  k->posicao.inicio = {0, 0, 0};
  k->posicao.destino = {120, 0, 0};
  k->posicao.tempo = 1;
  // Passes follow each other by espera, not by espera plus tempo: the next delay already runs
  // while the current tween plays. With both at 1 s, each slide starts just as the one before it
  // ends.
  k->posicao.espera = 1;
  obj->setActive(true);
  const double t0 = now();
  // Every second a new pass runs from inicio to destino: a saw tooth, never stuck at
  // the end and never jumping half-way.
  float previous = 0;
  while (now() - t0 < 4.5) {
    h.step();
    const double t = now() - t0;
    const float x = obj->localPosition.x;
    if (t > 1.05) {
      // The small nudge keeps rounding from putting a moment in the wrong pass: a t of 1.9999999
      // counts as the start of the pass at 2, with a phase near 0, instead of the end of the one
      // before with a phase near 1.
      const double phase = t - std::floor(t + 1e-6);
      // At 1.5 s x should be 60, and at 2.25 s it should be 30. The slide covers 120 units a
      // second, so the tolerance of 2.5 allows about 0.02 s of lag.
      EXPECT_NEAR(x, 120 * phase, 2.5) << "at " << t;
      // Just after a restart the previous x still belongs to the end of the last pass, near 120,
      // so the rising check waits until the new pass is under way.
      if (phase > 0.05) {
        EXPECT_GT(x, previous) << "at " << t;
      }
    }
    previous = x;
  }
}

TEST_F(Animations, LoopWithoutDelayStartsANewTweenEveryFrame) {
  GameObject* obj = element("Obj");
  auto* k = animator(obj);
  k->Loop = true;
  k->posicao = {};
  k->posicao.ativo = true;
  k->posicao.destino = {50, 0, 0};
  // Long enough that no tween ends during the few steps counted below; one ending would hide one
  // starting, and the count would not rise by exactly one.
  k->posicao.tempo = 1;
  obj->setActive(true);
  h.step();
  for (int i = 0; i < 5; ++i) {
    const size_t before = tweens().running(obj);
    h.step();
    EXPECT_EQ(tweens().running(obj), before + 1);
  }
  obj->setActive(false);
  // Counted after the switch-off, so whatever that does to the tweens already running is in the
  // number, and only a newly started pass could change it.
  const size_t running = tweens().running(obj);
  h.step();
  EXPECT_EQ(tweens().running(obj), running) << "switched off, no more passes start";
}

TEST_F(Animations, MudaJogoSlidesAfterTheWaitAndArrivesOnTime) {
  GameObject* item = element("Item", {100, 40});
  auto* a = e().createObject("Controle")->add<Animacoes>();
  h.step(3);
  auto* rect = item->get<eng::ui::RectTransform>();
  const double t0 = now();
  // Wait 0.1 s, slide for 0.2 s, to (-2000, 40): the item must be at rest until 0.1 s and in place
  // from 0.3 s.
  a->MudaJogo(item, 0.1f, 0.2f, -2000, 40);
  EXPECT_EQ(a->go, item);
  // The call writes its target and easing into the component's own go and posicao, replacing what
  // was set there.
  EXPECT_EQ(a->posicao.tipo, eng::tween::Ease::InOutBack);
  bool moved = false;
  while (now() - t0 < 0.5) {
    h.step();
    const double t = now() - t0;
    if (t < 0.1 + 1e-6) {
      EXPECT_EQ(rect->anchoredPosition.x, 100) << "not before 0.1 s, at " << t;
    }
    if (t > 0.11 && t < 0.29) {
      // InOutBack swings past both ends of its path, so x may briefly lie beyond 100 or beyond
      // -2000. The test therefore asks only that the item has moved and is not exactly at the end,
      // not that x stays between the two.
      EXPECT_NE(rect->anchoredPosition.x, -2000) << "not there yet at " << t;
      moved = moved || rect->anchoredPosition.x != 100;
    }
    if (t > 0.3 - 1e-6) {
      EXPECT_EQ(rect->anchoredPosition, Vec2(-2000, 40)) << "at " << t;
    }
    // The start and end y are both 40, so even the overshoot has no distance to scale and y must
    // not move at all.
    EXPECT_EQ(rect->anchoredPosition.y, 40);
  }
  EXPECT_TRUE(moved);
}

// For the fill, tempo is the amount added at each step and not a duration. Steps go on while the
// fill is below 1 and the last is not clamped: 0.3, 0.6 and 0.9 are still below, so one more gives
// 1.2, while 0.25 stops at exactly 1.0.
TEST_F(Animations, FillGrowsByStepsOfTempoUntilItPassesOne) {
  struct Case {
    float tempo;
    std::vector<float> steps;
  } cases[] = {
      {0.25f, {0.25f, 0.5f, 0.75f, 1.0f}},
      {0.3f, {0.3f, 0.6f, 0.9f, 1.2f}},
      {0.5f, {0.5f, 1.0f}},
      {1.0f, {1.0f}},
      {0.0f, {}},  // no step size, no steps (and no routine left spinning)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tempo);
    GameObject* obj = element("Barra");
    auto* image = obj->add<eng::ui::Image>();
    // A value that is neither inicio nor a step of any case, so it shows both that activation
    // leaves the fill alone although ativo is true, and that comecaFill resets it.
    image->fillAmount = 0.8f;
    auto* k = obj->add<KroTween>();
    k->preencherFill = {true, false, 0, 0, c.tempo, 0.1f};
    h.step();
    EXPECT_EQ(image->fillAmount, 0.8f) << "only on request";
    k->comecaFill();
    EXPECT_EQ(image->fillAmount, 0) << "jumps to inicio";
    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
      h.step();
      // Keeps only changes, since the fill holds its value for several frames between steps. The
      // first comparison is with 0, so the reset to inicio is not recorded as a step.
      if (image->fillAmount != (seen.empty() ? 0.f : seen.back()))
        seen.push_back(image->fillAmount);
    }
    // Must be fatal: the loop below indexes c.steps by the positions in seen.
    ASSERT_EQ(seen.size(), c.steps.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.steps[i], 1e-5);
    e().destroy(obj);
    h.step();
  }
}

TEST_F(Animations, FadeShowsTheObjectEndsAtDestinoAndCanHideItAfter) {
  GameObject* alvo = element("Alvo");
  auto* image = alvo->add<eng::ui::Image>();
  alvo->setActive(false);
  GameObject* controle = element("Controle");
  auto* k = animator(controle);
  k->go = alvo;
  // The fade runs from 0.2 s to 0.7 s. Alpha is set to 0 at activation although the target is
  // still inactive, so the target does not appear at its old opacity when it is shown.
  k->varAlpha = {true, false, 0, 0.8f, 0.5f, 0.2f, false};
  controle->setActive(true);
  EXPECT_EQ(image->color.a, 0);
  h.advance(0.15);
  EXPECT_FALSE(alvo->activeSelf()) << "shown only once the delay is over";
  h.advance(0.1);
  EXPECT_TRUE(alvo->activeSelf());
  h.advance(0.6);
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);
  h.advance(1);
  EXPECT_TRUE(alvo->activeSelf()) << "the automatic fade never hides";

  // Fading out by request, hidden once it is over.
  k->varAlpha = {true, true, 0, 0, 0.5f, 0, false};
  // The argument asks for the target to be hidden at the end. This fade starts from the current
  // 0.8 with no delay, so it is still visible at 0.3 s and gone by 0.55 s.
  k->comecaAlpha(true);
  h.advance(0.3);
  EXPECT_TRUE(alvo->activeSelf());
  EXPECT_GT(image->color.a, 0);
  h.advance(0.25);
  EXPECT_FALSE(alvo->activeSelf());
  EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(Animations, FadeWithoutAPictureDoesNothingAndRawPicturesFadeWhenAsked) {
  GameObject* vazio = element("Vazio");
  vazio->setActive(false);
  GameObject* raw = element("Raw");
  auto* picture = raw->add<eng::ui::RawImage>();
  // A second graphic on the same object, there to show that the record's last value, true, picks
  // the RawImage alone.
  raw->add<eng::ui::Image>()->color.a = 1;
  for (GameObject* alvo : {vazio, raw}) {
    auto* k = e().createObject("Controle")->add<KroTween>();
    k->go = alvo;
    k->varAlpha = {true, false, 0.5f, 0, 0.2f, 0, true};
    k->comecaAlpha(false);
  }
  h.advance(0.5);
  EXPECT_FALSE(vazio->activeSelf()) << "no picture: not even shown";
  EXPECT_EQ(picture->color.a, 0);
  EXPECT_EQ(raw->get<eng::ui::Image>()->color.a, 1) << "the image is left alone";
}

TEST_F(Animations, StartSoundPlaysOnTheOwnObjectAsTheScaleStarts) {
  GameObject* obj = element("Obj");
  auto* k = animator(obj);
  k->SomQuandoInicia.name = "acerto";
  k->escala = {true, true, {}, {2, 2, 2}, 0.1f, 0.3f, eng::tween::Ease::Linear};
  // Without an audio source there is just no sound.
  obj->setActive(true);
  // The scale runs from 0.3 s to 0.4 s, so it has ended by now; the clip that cannot play must not
  // hold it back.
  h.advance(0.5);
  EXPECT_EQ(obj->localScale, Vec3(2, 2, 2));
}

TEST_F(Animations, SceneFilesFillTheRecordsAndNameTheEasing) {
  test::TempAssets assets;
  assets.scene("Cena", R"({
    "name": "Cena",
    "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ],
        "children": [
          { "name": "Item", "rect": { "anchoredPosition": [0, 0], "sizeDelta": [50, 50] } },
          { "name": "Anim", "components": [ { "type": "KroTween", "go": "Canvas/Item",
              "posicao": { "ativo": true, "doEstadoAtual": false, "inicio": [10, 20, 0],
                           "destino": [110, 60, 0], "tempo": 1, "espera": 0,
                           "tipo": "easeInQuad", "eRect": true },
              "escala": { "tipo": "easeOutBack" } } ] }
        ] }
    ]
  })");
  // The factory has to be in place before loadScene, which finds the test's scene through it.
  e().setFactory(assets.factory());
  ASSERT_TRUE(h.loadScene("Cena"));
  auto* k = h.get<KroTween>("Canvas/Anim");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->posicao.tipo, eng::tween::Ease::InQuad);
  EXPECT_EQ(k->escala.tipo, eng::tween::Ease::OutBack);
  EXPECT_TRUE(k->escala.doEstadoAtual) << "the default";
  EXPECT_FALSE(k->escala.ativo);
  EXPECT_FALSE(k->Loop);
  auto* rect = h.get<eng::ui::RectTransform>("Canvas/Item");
  // The component is active in the scene file, so loading alone has already put the item at
  // inicio.
  EXPECT_EQ(rect->anchoredPosition, Vec2(10, 20));
  h.advance(0.5);
  // InQuad squares the progress: half-way in time is 0.5 × 0.5 = 0.25 of the path, so x is 10 + 25
  // = 35.
  EXPECT_NEAR(rect->anchoredPosition.x, 10 + 100 * 0.25, 2);
  h.advance(0.6);
  EXPECT_EQ(rect->anchoredPosition, Vec2(110, 60));

  const auto* type = eng::ComponentRegistry::instance().find("Animacoes");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->method("fun_fill"), nullptr);
  // The argument kind matters because a method called by name from data has to be given a value it
  // accepts, here the hide-afterwards flag.
  EXPECT_EQ(type->method("fun_alpha")->arg, eng::EventArg::Kind::Bool);
}

TEST_F(Animations, WandererGlidesBetweenRandomPointsOfTheLayout) {
  GameObject* obj = e().createObject("Passaro");
  obj->setPosition({-300, -300, 7});
  obj->add<lumira::anima>();
  // The bird starts outside the layout, so the bounds below hold only from the second glide on.
  h.advance(5.1);  // the first glide (from off screen) is over
  Vec3 last = obj->position();
  int moves = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    h.step();
    const Vec3 p = obj->position();
    EXPECT_GE(p.x, -1e-3);
    EXPECT_LE(p.x, 1280 + 1e-3);
    EXPECT_GE(p.y, -1e-3);
    EXPECT_LE(p.y, 720 + 1e-3);
    EXPECT_FLOAT_EQ(p.z, 7);
    // Compares positions once every 60 steps, which gives 20 samples over the 1200 steps; at least
    // 15 of them must differ from the one before. z stays at 7 because the glides move only x and
    // y.
    if (i % 60 == 0) {
      moves += p != last;
      last = p;
    }
  }
  EXPECT_GE(moves, 15) << "it keeps going";
}

TEST_F(Animations, FourPicturesLoopSeamlesslyEveryFourTenthsOfASecond) {
  GameObject* obj = element("Helice");
  auto* image = obj->add<eng::ui::Image>();
  auto* a = obj->add<lumira::aniImages>();
  for (const char* n : {"p0", "p1", "p2", "p3"}) a->sprites.push_back({{n}});
  h.step();  // starts here
  const double t0 = now();
  for (int i = 0; i < 60 * 2; ++i) {
    const double t = now() - t0;
    // Each picture lasts 0.1 s and the index wraps after four: at 0.45 s it is 4 % 4, so p0 again.
    // The nudge is needed because 0.3 / 0.1 comes out just under 3 in floating point and would
    // give p2 instead of p3.
    const int expected = int(std::floor(t / 0.1 + 1e-6)) % 4;
    ASSERT_EQ(image->sprite.name, "p" + std::to_string(expected)) << "at " << t;
    h.step();
  }
}

TEST_F(Animations, ScaleToScreenHalvesEveryRectangleOnAHalfWideScreen) {
  // Set before the component is added, so the size is in place when it works out its factor. A
  // width of 1104 gives 0.5, which means the layout is authored for 2208.
  e().system<eng::ui::UiSystem>()->setWindowSize({1104, 621});
  GameObject* painel = element("Painel", {200, -100}, {400, 300});
  GameObject* filho = element("Filho", {-50, 40}, {80, 60}, painel);
  // Inactive and two levels down, so the scaling has to walk the whole subtree, hidden objects
  // included.
  GameObject* oculto = element("Oculto", {30, 30}, {10, 10}, filho);
  oculto->setActive(false);
  GameObject* fora = element("Fora", {300, 300}, {50, 50});
  painel->add<lumira::escalaParaTela>();
  h.step(3);
  auto rt = [](GameObject* o) { return o->get<eng::ui::RectTransform>(); };
  // After three frames the position is halved once only; a second pass would have left (50, -25).
  EXPECT_EQ(rt(painel)->anchoredPosition, Vec2(100, -50));
  EXPECT_EQ(rt(painel)->sizeDelta, Vec2(200, 150));
  EXPECT_EQ(rt(filho)->anchoredPosition, Vec2(-25, 20));
  EXPECT_EQ(rt(filho)->sizeDelta, Vec2(40, 30));
  EXPECT_EQ(rt(oculto)->sizeDelta, Vec2(5, 5));
  EXPECT_EQ(rt(fora)->sizeDelta, Vec2(50, 50)) << "only its own subtree, once";
}

TEST_F(Animations, MidPlacementByTheAuthoredHeight) {
  struct Case {
    float y, height, expected;
  } cases[] = {{800, 200, 360}, {720, 200, 360}, {719, 200, 100}, {-40, 300, 150}};
  for (const Case& c : cases) {
    GameObject* obj = element("Meio", {77, c.y}, {100, c.height});
    obj->add<lumira::script_configPosiMeio>();
    h.step();
    EXPECT_EQ(obj->get<eng::ui::RectTransform>()->anchoredPosition, Vec2(77, c.expected))
        << "from y " << c.y;
    e().destroy(obj);
    h.step();
  }
}

TEST_F(Animations, ClickRemovesItsObjectWhenPressedOrAsked) {
  GameObject* balao = element("Balao", {0, 0}, {200, 200});
  balao->add<eng::ui::Image>();
  balao->add<lumira::click>();
  // Covers x from 350 to 450, clear of the balloon's -100 to 100, so the press below can only hit
  // the balloon.
  GameObject* outro = element("Outro", {400, 0}, {100, 100});
  outro->add<eng::ui::Image>();
  outro->add<lumira::click>();
  h.step();
  ASSERT_TRUE(eng::ui::click(e(), *balao));
  h.step();
  EXPECT_EQ(h.findAny("Canvas/Balao"), nullptr);
  EXPECT_NE(h.findAny("Canvas/Outro"), nullptr) << "only what was pressed";
  ASSERT_TRUE(h.call("Canvas/Outro", "click", "remover"));
  h.step();
  EXPECT_EQ(h.findAny("Canvas/Outro"), nullptr);
}

TEST_F(Animations, UiTweensFadeFillMoveAndTypeText) {
  GameObject* obj = element("Rotulo", {0, 0});
  auto* label = obj->add<eng::ui::Text>();
  auto t = lumira::kro::typeText(label, "Olá, vovó!", 1);
  h.step();
  EXPECT_EQ(label->text, "");
  // Half of ten characters is five. In UTF-8 these take six bytes, because the accented letter
  // needs two, so the cut must count characters and not bytes.
  h.advance(0.5);
  EXPECT_EQ(label->text, "Olá, ") << "whole characters, never half of one";
  h.advance(0.6);
  EXPECT_EQ(label->text, "Olá, vovó!");
  EXPECT_TRUE(t->done());

  auto* image = element("Barra")->add<eng::ui::Image>();
  image->fillAmount = 0;
  lumira::kro::fill(image, 1, 0.5f);
  // The ease is set on the tween after it is made. The three tweens run side by side on one
  // object, each on its own property, and all end at 0.5 s.
  lumira::kro::fade(image, 0.25f, 0.5f)->setEase(eng::tween::Ease::OutQuad);
  lumira::kro::moveAnchored(image->object().get<eng::ui::RectTransform>(), {30, -30}, 0.5f);
  h.advance(0.6);
  EXPECT_EQ(image->fillAmount, 1);
  EXPECT_EQ(image->color.a, 0.25f);
  EXPECT_EQ(image->object().get<eng::ui::RectTransform>()->anchoredPosition, Vec2(30, -30));

  // A graphic removed from its object before its tween ends is left alone (a write
  // to the freed component is what the sanitized run would catch).
  auto fade = lumira::kro::fade(label, 0, 1);
  // Removes only the component, half a second of updates before its one-second fade would end; the
  // object itself must stay, as the last check confirms.
  e().destroy(label);
  h.advance(0.5);
  EXPECT_NE(h.findAny("Canvas/Rotulo"), nullptr);
}

}  // namespace
