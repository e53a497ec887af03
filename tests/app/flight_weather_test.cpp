// The lessons flown on the physics aircraft (principal_Lumira2 in "Game_7" and
// "Game_9"): the weather looks for a normal-level player, lightning in the storm, the
// speed read off the body, the landing by rolling to a stop in the landing volume, a crash
// that holds the airplane still and a climb before clearance that is no failure; and the
// airplane flown off the runway with the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "core/object.h"
#include "flight/aviao.h"
#include "flight/cenario.h"
#include "flight/principal_lumira2.h"
#include "flight/sistema_raios.h"
#include "physics3d/aircraft.h"
#include "physics3d/body.h"
#include "platform/input.h"
#include "render/atmosphere.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/pico.h"

namespace {

using lumira::Dialogo;
using lumira::Estaticos;
using lumira::principal_Lumira2;
using lumira::test::AppHarness;
using Status = Estaticos::Status;

class VooFisico : public ::testing::Test {
 protected:
  AppHarness h{{.loadFirstScene = false}};

  // A flight opened by the chooser for a player of that level.
  void abre(int licao, int nivel, int aviaoEscolhido = 4) {
    Estaticos::USUARIOEMJOGO = "Ana";
    h.store().setInt("LevelAna", nivel);
    Estaticos::LESSON_ESCOLHIDA = licao;
    Estaticos::Aviao_Escolido = aviaoEscolhido;
    Estaticos::aviao = lumira::Aviao::doModelo(aviaoEscolhido);
    ASSERT_TRUE(h.loadScene("Game_" + std::to_string(licao)));
    h.step(2);
    ASSERT_NE(voo(), nullptr);
  }
  eng::GameObject* aviao() { return h.find("Voo/airplane"); }
  principal_Lumira2* voo() { return aviao() ? aviao()->get<principal_Lumira2>() : nullptr; }
  eng::physics3d::RigidBody* corpo() { return aviao()->get<eng::physics3d::RigidBody>(); }
  eng::render::Fog* neblina() { return h.get<eng::render::Fog>("Voo/Tempo"); }
  eng::render::Sky* ceu() { return h.get<eng::render::Sky>("Voo/Tempo"); }
  eng::Input& teclas() { return *h.engine().service<eng::Input>(); }
  bool mensagem(const std::string& texto) {
    return h.findAny("Dialogo") && Dialogo::DLG() == texto;
  }
  // Holds the airplane where the test puts it (no gravity, moved only from code).
  void segura(eng::Vec3 onde) {
    corpo()->setUseGravity(false);
    corpo()->setKinematic(true);
    aviao()->setPosition(onde);
    corpo()->setVelocity({0, 0, 0});
  }
  int raios() {
    int n = 0;
    for (auto& r : h.engine().scene().roots()) n += r->name() == "Raio";
    return n;
  }
};

TEST_F(VooFisico, EachWeatherHasItsLookForANormalPlayerAndNoneForAnEasyOne) {
  struct Caso {
    int clima;
    const char* ceu;
    const char* efeito;  // the effect object switched on, or ""
    const char* modo;
    eng::Color cor;
    float inicio, fim;
  };
  const eng::Color branco{1, 1, 1, 1};
  const std::vector<Caso> casos = {
      {1, "rain", "Voo/airplane/Clima/Chuva", "linear", {0.5f, 0.5f, 0.5f, 1}, -1000, 900},
      {2, "fog", "", "linear", branco, 600, 4500},  // the scene's own start and end
      {3, "storm", "Voo/airplane/Clima/Tempestade", "linear", {0, 0, 0, 1}, 0, 1150},
      {4, "sunset", "", "linear", branco, -5000, 5000}};
  // Each row from a scene opened for an easy player (no looks at its start), then the
  // weather applied as the start step does for a normal one.
  auto aplica = [&](int clima) {
    abre(7, 0);
    EXPECT_EQ(ceu()->look, "clear") << "nothing for an easy player";
    EXPECT_FLOAT_EQ(neblina()->end, 4500);
    h.store().setInt("LevelAna", 1);
    voo()->sortClima = clima;
    voo()->aplicaClima();
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.clima);
    aplica(c.clima);
    EXPECT_EQ(ceu()->look, c.ceu);
    EXPECT_EQ(neblina()->mode, c.modo);
    EXPECT_EQ(neblina()->color, c.cor);
    EXPECT_FLOAT_EQ(neblina()->start, c.inicio);
    EXPECT_FLOAT_EQ(neblina()->end, c.fim);
    for (const char* e : {"Voo/airplane/Clima/Chuva", "Voo/airplane/Clima/Tempestade"})
      EXPECT_EQ(h.findAny(e)->activeSelf(), std::string(e) == c.efeito) << e;
  }
  aplica(0);
  EXPECT_EQ(ceu()->look, "clear");
  EXPECT_FLOAT_EQ(neblina()->end, 4500) << "calm weather keeps the scene's fog";
}

TEST_F(VooFisico, LightningStrikesOnlyAboveAHundredAndTwentyAndLeavesTheFogOn) {
  abre(9, 1);
  segura({0, 120, 0});
  h.findAny("Voo/airplane/Clima/Tempestade")->setActive(true);
  auto* sistema = h.get<lumira::SistemaRaios>("Voo/airplane/Clima/Tempestade/Raios");
  ASSERT_NE(sistema, nullptr);
  h.advance(25);
  EXPECT_EQ(sistema->raios, 0) << "never at 120 m";
  neblina()->mode = "none";  // fog off before the first strike
  auto* som = eng::audio::AudioSystem::of(h.engine());
  som->clearPlayed();
  segura({0, 200, 0});
  ASSERT_TRUE(h.runUntil([&] { return raios() == 1; }, 13));
  const double caiu = h.engine().clock().time;
  EXPECT_EQ(neblina()->mode, "none") << "the fog goes for the strike";
  eng::GameObject* raio = nullptr;
  for (auto& r : h.engine().scene().roots())
    if (r->name() == "Raio") raio = r.get();
  EXPECT_NEAR(raio->position().z, 20, 0.5) << "20 m ahead along z";
  EXPECT_NEAR(raio->position().y, 200, 0.5);
  ASSERT_TRUE(h.runUntil([&] { return !som->playedClips().empty(); }, 3));
  EXPECT_NEAR(h.engine().clock().time - caiu, 2, 0.1) << "the thunder follows 2 s later";
  EXPECT_EQ(som->playedClips().back(), "trovao");
  ASSERT_TRUE(h.runUntil([&] { return raios() == 0; }, 7));
  EXPECT_NEAR(h.engine().clock().time - caiu, 6, 0.1);
  EXPECT_EQ(neblina()->mode, "linear") << "on after the strike, even though it was off before";
  ASSERT_TRUE(h.runUntil([&] { return raios() == 1; }, 13)) << "and strikes again";
  EXPECT_LE(raios(), 1);
}

TEST_F(VooFisico, ItFliesAirplaneZerosRecordShowsTheChosenModelAndReadsTheSpeedOffTheBody) {
  abre(7, 1, 4);
  EXPECT_EQ(Estaticos::aviao.VELOCIDADE_MAXIMA, 800);
  EXPECT_EQ(Estaticos::aviao.ALTITUDE_MAXIMA, 300);
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(h.findAny("Voo/airplane/Aviao" + std::to_string(k))->activeSelf(), k == 4) << k;
  // Full throttle down the runway beside the waiting mark (so the tower never clears it),
  // then the nose up: it flies, and a climb before the clearance is no failure here.
  aviao()->setPosition({25, 0.1f, -720});
  // The arrows steer it on the runway too (the rudder with the roll).
  teclas().keyDown("right");
  h.advance(0.5);
  teclas().keyUp("right");
  EXPECT_GT((aviao()->rotation() * eng::Vec3(0, 0, 1)).x, 0.05f) << "the nose turned right";
  aviao()->setRotation({1, 0, 0, 0});
  teclas().keyDown("lctrl");
  h.advance(6);
  EXPECT_NEAR(voo()->speed, glm::length(corpo()->velocity()) * 3, 1e-3);
  EXPECT_GT(voo()->speed, 30);
  ASSERT_TRUE(h.runUntil(
      [&] { return aviao()->get<eng::physics3d::AircraftController>()->forwardSpeed() > 34; }, 20));
  teclas().keyDown("down");
  ASSERT_TRUE(h.runUntil([&] { return aviao()->position().y > 20; }, 15));
  teclas().keyUp("down");
  teclas().keyUp("lctrl");
  h.advance(1);
  EXPECT_EQ(Estaticos::status, Status::ESPERA) << "never cleared: still waiting";
  EXPECT_FALSE(h.findAny("Dialogo")) << "no failure for climbing before cruise";
  EXPECT_EQ(voo()->gameover, 0);
}

TEST_F(VooFisico, RollingSlowlyInTheLandingVolumeCompletesTheFlight) {
  abre(9, 1);
  eng::GameObject* volume = h.findAny("Voo/Aeroporto02/Pouso");
  ASSERT_NE(volume, nullptr);
  // Fast through the volume: nothing yet.
  segura(volume->position() + eng::Vec3(0, 0, -400));
  corpo()->setVelocity({0, 0, 30});
  h.step(10);
  EXPECT_FALSE(h.findAny("Dialogo"));
  corpo()->setVelocity({0, 0, 0.3f});
  ASSERT_TRUE(h.runUntil([&] { return mensagem(Dialogo::DLG_COMPLETOU); }, 2));
  EXPECT_EQ(h.findAny("Voo/Aeroporto02/Pouso"), nullptr) << "the volume goes";
  EXPECT_EQ(voo()->gameover, 2);
  ASSERT_TRUE(h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1)));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 5));
  EXPECT_EQ(h.store().getInt(lumira::NomesPlayerPrefs::voo("Ana", 9)), 1);
}

TEST_F(VooFisico, ACrashHoldsTheAirplaneStillAndTellsItOnce) {
  abre(7, 1);
  // Down into the hills away from the airports.
  const eng::Vec3 pico = lumira::test::picoDoTerreno(7);
  aviao()->setPosition(pico + eng::Vec3(0, 2, 0));
  corpo()->setVelocity({0, -20, 10});
  ASSERT_TRUE(h.runUntil([&] { return mensagem(Dialogo::DLG_TRY); }, 2));
  EXPECT_EQ(voo()->gameover, 2);
  EXPECT_FALSE(aviao()->get<eng::physics3d::AircraftController>()->enabled());
  EXPECT_TRUE(corpo()->kinematic);
  const eng::Vec3 onde = aviao()->position();
  h.advance(1);
  EXPECT_LT(glm::length(aviao()->position() - onde), 0.01f) << "held where it crashed";
  int caixas = 0;
  for (auto& r : h.engine().scene().roots()) caixas += r->name() == "Dialogo";
  EXPECT_EQ(caixas, 1) << "one message, however many touches follow";
}

}  // namespace
