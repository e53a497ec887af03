// Flying: the flight controller's speed, altimeter and altitude-band rules, and a whole
// flight through the real "Game_" scenes driven by the keyboard on the stepped clock:
// the tower's sequence with its time limits, take-off, the altitude countdown, crashes
// against the terrain versus touching the runway, and the landing that stores the flight.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "core/object.h"
#include "flight/aviao.h"
#include "flight/cenario.h"
#include "flight/controle_desafio.h"
#include "flight/move_aviao.h"
#include "platform/input.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/pico.h"
#include "ui/query.h"
#include "ui/text.h"

namespace {

using lumira::ControleDesafio;
using lumira::Dialogo;
using lumira::Estaticos;
using lumira::MoveAviao;
using lumira::test::AppHarness;
using Status = Estaticos::Status;

// Seconds of steps of dt with the given keys held, from a speed; the speed at the end.
float voa(float speed, bool chao, bool acelera, bool freia, float segundos, float V = 800,
          float F = 100) {
  const float dt = 1.f / 60;
  for (int i = 0; i < int(segundos * 60 + 0.5f); ++i)
    speed = MoveAviao::novaVelocidade(speed, chao, acelera, freia, V, F, dt);
  return speed;
}

TEST(RegrasDeVoo, SpeedOnTheGroundAndInTheAir) {
  // Airplane 0 (V 800, F 100) on the runway with accelerate held.
  EXPECT_NEAR(voa(0, true, true, false, 4), 400, 2) << "pitch control starts after 4 s";
  EXPECT_NEAR(voa(0, true, true, false, 8), 800, 2);
  EXPECT_LT(voa(0, true, true, false, 20), 800 + 100.f / 60 + 0.01f) << "at most one frame past V";
  // Airborne without input: from 500 straight to cruise; from 700 down 100 a second to 640.
  EXPECT_FLOAT_EQ(voa(500, false, false, false, 1.f / 60), 640);
  EXPECT_NEAR(voa(700, false, false, false, 0.5f), 650, 2);
  EXPECT_FLOAT_EQ(voa(700, false, false, false, 2), 640);
  // Braking: in the air it stops at half the top speed, on the ground at exactly 0.
  EXPECT_NEAR(voa(800, false, false, true, 10), 400, 2);
  EXPECT_FLOAT_EQ(voa(300, true, false, true, 10), 0);
  // On the ground without input a slow airplane keeps rolling.
  EXPECT_FLOAT_EQ(voa(300, true, false, false, 5), 300);
}

TEST(RegrasDeVoo, AltimeterDigitsAndTheAltitudeBand) {
  const std::vector<std::pair<float, std::string>> alturas = {
      {0, "000"},      {10, "000"},     {10.2f, "010"},  {42.5f, "042"}, {43.5f, "044"},
      {99.6f, "0100"}, {100.4f, "100"}, {287.5f, "288"}, {312.5f, "312"}};
  for (const auto& [y, texto] : alturas) EXPECT_EQ(MoveAviao::textoAltimetro(y), texto) << y;
  struct Caso {
    Status s;
    float y;
    bool fora;
  };
  for (const Caso& c : std::vector<Caso>{{Status::NABOA, 130, false},
                                         {Status::NABOA, 170, false},
                                         {Status::NABOA, 129.9f, true},
                                         {Status::NABOA, 170.1f, true},
                                         {Status::DECOLAR, 20, true},
                                         {Status::POUSAR, 20, false}})
    EXPECT_EQ(MoveAviao::taFora(c.s, c.y, 150), c.fora) << c.y;
}

TEST(RegrasDeVoo, ChallengeWaitsByLessonAndCruiseAltitudeByAirplane) {
  const std::vector<std::pair<int, std::pair<int, int>>> esperas = {
      {0, {30, 45}}, {4, {30, 45}}, {5, {17, 21}}, {6, {17, 21}},
      {7, {15, 18}}, {8, {15, 18}}, {9, {13, 14}}, {10, {13, 14}}};
  for (const auto& [licao, faixa] : esperas)
    EXPECT_EQ(ControleDesafio::esperaDoDesafio(licao), faixa) << licao;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(ControleDesafio::altitudeDeCruzeiro(lumira::Aviao::doModelo(i).ALTITUDE_MAXIMA),
              150 + 5 * i);
}

// A flight scene opened as the chooser leaves it: lesson, airplane and its record.
class Voo : public ::testing::Test {
 protected:
  AppHarness h{{.loadFirstScene = false}};

  void abre(int licao) {
    Estaticos::USUARIOEMJOGO = "Ana";
    Estaticos::LESSON_ESCOLHIDA = licao;
    Estaticos::Aviao_Escolido = std::max(0, licao - 1);
    Estaticos::aviao = lumira::Aviao::doModelo(Estaticos::Aviao_Escolido);
    ASSERT_TRUE(h.loadScene("Game_" + std::to_string(licao)));
    h.step(2);
    ASSERT_NE(voo(), nullptr);
    voo()->sortClima = 0;  // calm: weather 3's turbulence would steer the airplane
  }
  eng::GameObject* aviao() { return h.find("Voo/airplane"); }
  MoveAviao* voo() { return aviao() ? aviao()->get<MoveAviao>() : nullptr; }
  eng::Input& teclas() { return *h.engine().service<eng::Input>(); }
  std::string torre() {
    eng::GameObject* t = lumira::Torre::torre.get();
    eng::GameObject* texto = t ? t->child("Cartao/Texto") : nullptr;
    return texto ? texto->get<eng::ui::Text>()->text : "";
  }
  std::string tempo() { return h.find("Voo/Painel/Tempo")->get<eng::ui::Text>()->text; }
  std::string instrumento(const char* caminho) {
    return h.findAny(std::string("Voo/Painel/") + caminho)->get<eng::ui::Text>()->text;
  }
  bool mensagem(const std::string& texto) {
    return h.findAny("Dialogo") && Dialogo::DLG() == texto;
  }
  // Taxis (accelerating) until the mission stops the airplane on the waiting mark.
  void ateAMarca() {
    teclas().keyDown("lctrl");
    ASSERT_TRUE(h.runUntil([&] { return Estaticos::status == Status::DECOLAR; }, 20));
    teclas().keyUp("lctrl");
    // Stopped on the mark (the throttle still held this frame adds one frame's gain).
    EXPECT_LE(voo()->speed, Estaticos::aviao.ForcaPropurcao / 60 + 1e-3f);
  }
  // After the clearance: full throttle, then the nose up until the airplane climbs.
  void decola() {
    ASSERT_TRUE(h.runUntil([&] { return torre() == Dialogo::DLG_DECOLA; }, 11));
    teclas().keyDown("lctrl");
    ASSERT_TRUE(
        h.runUntil([&] { return voo()->speed > 0.55f * Estaticos::aviao.VELOCIDADE_MAXIMA; }, 10));
    teclas().keyDown("down");
    ASSERT_TRUE(h.runUntil([&] { return Estaticos::status == Status::NABOA; }, 10));
    teclas().keyUp("down");
    teclas().keyUp("lctrl");
  }
};

TEST_F(Voo, TheTowerLeadsFromTheMarkThroughClearanceToCruise) {
  abre(1);
  EXPECT_EQ(Estaticos::status, Status::ESPERA);
  EXPECT_EQ(torre(), Dialogo::DLG_ESPERA);
  EXPECT_EQ(instrumento("Instrumentos/Velocidade/Valor"), "0");
  EXPECT_EQ(instrumento("Instrumentos/Altimetro/Valor"), "000");
  ateAMarca();
  EXPECT_EQ(h.findAny("Seta"), nullptr) << "the mark goes once reached";
  const double parado = h.engine().clock().time;
  EXPECT_EQ(torre(), "") << "the waiting instruction is taken away";
  ASSERT_TRUE(h.runUntil([&] { return torre() == Dialogo::DLG_DECOLA; }, 11));
  const double espera = h.engine().clock().time - parado;
  EXPECT_GE(espera, 3);
  EXPECT_LE(espera, 10.1);
  decola();
  EXPECT_EQ(Estaticos::ALTITUDE, 150) << "half airplane 0's ceiling";
  EXPECT_EQ(torre(), Dialogo::DLG_Altura + "150");
  ASSERT_TRUE(h.runUntil([&] { return aviao()->position().y > 12; }, 5));
  EXPECT_EQ(instrumento("Torre/Altitude"), "150");
  EXPECT_TRUE(h.findAny("Voo/airplane/SetaAviao")->activeSelf()) << "the arrow shows the way";
  EXPECT_TRUE(h.runUntil([&] { return torre().empty(); }, 6)) << "the box goes after 5 s";
  EXPECT_EQ(voo()->gameover, 0);
  EXPECT_GE(std::stoi(instrumento("Instrumentos/Velocidade/Valor")), 440);
}

TEST_F(Voo, StayingAwayFromTheMarkFailsAfterThirtySecondsAndACountdownFromFifty) {
  abre(2);
  h.advance(29.9);
  EXPECT_EQ(tempo(), "");
  h.advance(0.2);
  EXPECT_EQ(tempo(), Dialogo::DLG_CONTA_TEMPO + " 50");
  h.advance(25);
  EXPECT_EQ(tempo(), Dialogo::DLG_CONTA_TEMPO + " 25");
  EXPECT_FALSE(mensagem(Dialogo::DLG_TRY));
  ASSERT_TRUE(h.runUntil([&] { return mensagem(Dialogo::DLG_TRY); }, 27));
  EXPECT_NEAR(h.engine().clock().time, 81 + 2.0 / 60, 1.1);
  EXPECT_EQ(tempo(), "");
  EXPECT_EQ(voo()->gameover, 2);
}

TEST_F(Voo, ClimbingWhileTheClearanceIsComingIsCruiseAgainWhenItComes) {
  // The mission's step runs before the flight controller's in every frame, so the early
  // climb never meets the take-off rule: the clearance puts the status back to DECOLAR,
  // and the mission moves on to cruise again before the flight controller looks.
  abre(8);
  ateAMarca();
  aviao()->setPosition({0, 40, aviao()->position().z});
  voo()->speed = 700;
  h.step();
  EXPECT_EQ(Estaticos::status, Status::NABOA);
  ASSERT_TRUE(h.runUntil([&] { return torre() == Dialogo::DLG_DECOLA; }, 11));
  h.step();
  EXPECT_EQ(Estaticos::status, Status::NABOA);
  EXPECT_EQ(torre(), Dialogo::DLG_Altura + "185") << "the altitude announced again";
  EXPECT_EQ(voo()->gameover, 0);
  EXPECT_FALSE(mensagem(Dialogo::DLG_TRY));
}

TEST_F(Voo, CloudsOnlyWhileCruisingAndOneAtATime) {
  abre(8);
  auto nuvens = [&] {
    int n = 0;
    for (auto& r : h.engine().scene().roots()) n += r->name() == "Nuvem";
    return n;
  };
  h.advance(20);
  EXPECT_EQ(nuvens(), 0) << "none while waiting on the runway";
  Estaticos::status = Status::NABOA;
  Estaticos::ALTITUDE = 185;
  aviao()->setPosition({0, 185, -700});
  voo()->speed = 700;
  int vistas = 0;
  for (int i = 0; i < 40 * 4; ++i) {
    h.advance(0.25);
    EXPECT_LE(nuvens(), 1);
    vistas += nuvens();
  }
  EXPECT_GT(vistas, 0) << "clouds come while cruising";
}

TEST_F(Voo, TheOnScreenSticksFeedTheAxesAThirdOfTheirPull) {
  abre(8);
  const eng::Vec2 direito = eng::ui::screenCenter(*h.findAny("Voo/Painel/StickDireito"));
  const eng::Vec2 esquerdo = eng::ui::screenCenter(*h.findAny("Voo/Painel/StickEsquerdo"));
  EXPECT_LT(esquerdo.x, direito.x);
  // The right stick pushed up accelerates (only its sign counts).
  teclas().pointerDown(direito);
  h.step();
  teclas().pointerMove(direito - eng::Vec2(0, 200));
  h.step(60);
  EXPECT_NEAR(lumira::Aviao::eixoY2, 1.f / 3, 1e-3);
  EXPECT_NEAR(voo()->speed, 135, 5) << "a second of airplane 7's 135 a second";
  teclas().pointerUp(direito - eng::Vec2(0, 200));
  h.step(2);  // the bridge reads the sticks as the last frame left them
  EXPECT_EQ(lumira::Aviao::eixoY2, 0);
  // The left stick pulled left turns the airplane on the ground to the left.
  const eng::Vec3 antes = aviao()->rotation() * eng::Vec3(0, 0, 1);
  teclas().pointerDown(esquerdo);
  h.step();
  teclas().pointerMove(esquerdo - eng::Vec2(200, 0));
  h.step(30);
  EXPECT_NEAR(lumira::Aviao::eixoX, -1.f / 3, 1e-3);
  const eng::Vec3 depois = aviao()->rotation() * eng::Vec3(0, 0, 1);
  EXPECT_LT(depois.x, antes.x - 0.01f) << "the nose swings left";
  teclas().pointerUp(esquerdo - eng::Vec2(200, 0));
}

TEST_F(Voo, ClimbingBeforeClearanceFails) {
  abre(3);
  aviao()->setPosition({0, 12, -700});
  h.step(2);
  EXPECT_TRUE(mensagem(Dialogo::DLG_TRY));
  EXPECT_EQ(voo()->speed, 0);
  EXPECT_EQ(voo()->gameover, 2);
}

TEST_F(Voo, OutsideTheBandACountdownAfterTwentySecondsComingBackStopsItStayingOutFails) {
  abre(8);  // the flat pampas: nothing to hit at 300 m
  ateAMarca();
  decola();
  // Level off far above the band (185 ± 20), heading away from the destination so the
  // landing clearance does not come.
  auto fora = [&](float altura) {
    aviao()->setPosition({0, altura, aviao()->position().z});
    aviao()->setRotation(glm::angleAxis(glm::radians(180.f), eng::Vec3(0, 1, 0)));
    return h.engine().clock().time;
  };
  double saiu = fora(300);
  ASSERT_TRUE(h.runUntil([&] { return !tempo().empty(); }, 25));
  EXPECT_NEAR(h.engine().clock().time - saiu, 20, 0.2);
  EXPECT_EQ(tempo(), Dialogo::DLG_CONTA_TEMPO + " 50");
  EXPECT_TRUE(h.findAny("Voo/Painel/Torre/SetaBaixo")->activeSelf()) << "too high: fly down";
  ASSERT_TRUE(h.runUntil([&] { return tempo() == Dialogo::DLG_CONTA_TEMPO + " 45"; }, 6));
  aviao()->setPosition({0, 190, aviao()->position().z});  // back inside
  EXPECT_TRUE(h.runUntil([&] { return tempo().empty(); }, 1.5));
  EXPECT_FALSE(h.findAny("Voo/Painel/Torre/SetaBaixo")->activeSelf());
  EXPECT_EQ(voo()->gameover, 0);
  // Too low this time, and staying there: stopped 71 s after leaving the band.
  saiu = fora(120);
  h.step();
  EXPECT_TRUE(h.findAny("Voo/Painel/Torre/SetaCima")->activeSelf()) << "too low: fly up";
  ASSERT_TRUE(h.runUntil([&] { return mensagem(Dialogo::DLG_TRY); }, 75));
  EXPECT_NEAR(h.engine().clock().time - saiu, 71, 1.2);
  EXPECT_EQ(voo()->speed, 0);
}

TEST_F(Voo, TurbulenceAboveAHundredMetresPushesTheNoseDownAndRight) {
  abre(8);
  Estaticos::status = Status::NABOA;  // cruising, as after take-off
  Estaticos::ALTITUDE = 200;
  for (float altura : {90.f, 300.f}) {
    voo()->sortClima = 3;
    voo()->speed = 800;
    aviao()->setPosition({0, altura, 0});
    aviao()->setRotation({1, 0, 0, 0});
    h.step(30);
    const eng::Vec3 frente = aviao()->rotation() * eng::Vec3(0, 0, 1);
    if (altura < 100) {
      EXPECT_NEAR(frente.y, 0, 1e-3) << "calm below 100 m";
    } else {
      EXPECT_LT(frente.y, -0.02f) << "nose down";
      const eng::Vec3 e = MoveAviao::euler(aviao()->rotation());
      EXPECT_GT(e.z, 180) << "banked right (the right wing down)";
    }
  }
}

TEST_F(Voo, TouchingTheRunwayIsFineTheMountainsAreACrash) {
  abre(3);
  // A hard touch on the runway: nothing happens.
  aviao()->setPosition({0, 0.1f, -300});
  h.step(10);
  EXPECT_EQ(voo()->gameover, 0);
  EXPECT_FALSE(mensagem(Dialogo::DLG_TRY));
  // Into the Andes north of the airport.
  const eng::Vec3 pico = lumira::test::picoDoTerreno(3);
  aviao()->setPosition(pico - eng::Vec3(0, 5, 0));
  ASSERT_TRUE(h.runUntil([&] { return mensagem(Dialogo::DLG_TRY); }, 1));
  EXPECT_EQ(voo()->gameover, 2);
}

TEST_F(Voo, AFullStopAfterLandingClearanceStoresTheFlightAndOpensTheMap) {
  abre(4);
  ateAMarca();
  decola();
  // Near the destination the tower clears the landing; roll on its runway and brake.
  aviao()->setPosition({600, 0.1f, 2700 - 700});
  aviao()->setRotation({1, 0, 0, 0});
  voo()->speed = 300;
  ASSERT_TRUE(h.runUntil([&] { return Estaticos::status == Status::POUSAR; }, 1));
  EXPECT_EQ(torre(), Dialogo::DLG_POUSO);
  h.advance(3);
  EXPECT_FALSE(mensagem(Dialogo::DLG_COMPLETOU)) << "rolling at 300 never completes it";
  teclas().keyDown("lalt");
  ASSERT_TRUE(h.runUntil([&] { return mensagem(Dialogo::DLG_COMPLETOU); }, 5));
  teclas().keyUp("lalt");
  EXPECT_EQ(h.store().getInt(lumira::NomesPlayerPrefs::voo("Ana", 4)), 0) << "stored on OK";
  ASSERT_TRUE(h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1)));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 5));
  EXPECT_EQ(h.store().getInt(lumira::NomesPlayerPrefs::voo("Ana", 4)), 1);
}

// Cleared to land, the tower box points down until the wheels are on the runway; standing
// there it shows the landing, never "Fly down" to altitude 0.
TEST_F(Voo, ClearedToLandTheBoxPointsDownThenShowsTheLandingOnTheRunway) {
  abre(4);
  ateAMarca();
  decola();
  auto shown = [&](const char* linha) {
    return h.findAny(std::string("Voo/Painel/Torre/") + linha)->activeSelf();
  };
  aviao()->setPosition({600, 120, 2700 - 1500});  // on final, high above the runway
  aviao()->setRotation({1, 0, 0, 0});
  ASSERT_TRUE(h.runUntil([&] { return Estaticos::status == Status::POUSAR; }, 1));
  h.step();
  EXPECT_TRUE(shown("SetaBaixo"));
  EXPECT_FALSE(shown("Pousado"));
  aviao()->setPosition({600, 0.1f, 2700 - 700});  // touched down, rolling
  voo()->speed = 300;
  h.step();
  EXPECT_FALSE(shown("SetaBaixo"));
  EXPECT_TRUE(shown("Pousado"));
  teclas().keyDown("lalt");
  ASSERT_TRUE(h.runUntil([&] { return mensagem(Dialogo::DLG_COMPLETOU); }, 5));
  teclas().keyUp("lalt");
  h.step(30);
  EXPECT_FALSE(shown("SetaBaixo")) << "stopped on the runway";
  EXPECT_TRUE(shown("Pousado"));
  EXPECT_FALSE(shown("SetaCima"));
}

TEST_F(Voo, AfterAFailureOkGoesBackToTheChooser) {
  abre(3);
  aviao()->setPosition({0, 12, -700});
  h.step(2);
  ASSERT_TRUE(mensagem(Dialogo::DLG_TRY));
  ASSERT_TRUE(h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1)));
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "EscolhaNave"; }, 5));
}

}  // namespace
