// The flight scenes' small components on a small headless 3D scene: the chase camera,
// the contact sensors and the ground volume, the landing gear, the pointer arrow, the
// direction marker, the spinner and the tester's teleport key.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "core/object.h"
#include "flight/componentes_voo.h"
#include "platform/input.h"
#include "render/camera3d.h"
#include "render/mesh_renderer.h"
#include "shell/configuracoes.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "support/temp_assets.h"

namespace {

using lumira::Estaticos;
using lumira::groundtrigger;
using lumira::Sensor;

// The tests find these objects by name, and the components name their targets the same way, so a
// rename must be made in both places. The two blocks wait far below everything, touching nothing
// until a test moves them. Nariz and Nariz2 share tipo 0 so that two sensors write one flag.
// Aeroporto02 is left out on purpose, as the marker test adds it later.
const char* CENA = R"({
  "name": "Componentes",
  "objects": [
    {"name": "Camera", "position": [0, 20, -40], "components": [
      {"type": "Camera3D", "far": 5000},
      {"type": "CameraSegue", "target": "airplane", "distance": 12, "height": 4}]},
    {"name": "airplane", "position": [0, 10, 0], "children": [
      {"name": "Gear", "position": [0, -1, 0], "components": [
        {"type": "MeshRenderer", "mesh": "Aviao0_Trem"}, {"type": "TremPouso"}]},
      {"name": "Nariz", "position": [0, 0, 3], "components": [
        {"type": "BoxCollider", "size": [1, 1, 1], "trigger": true}, {"type": "Sensor", "tipo": 0}]},
      {"name": "Nariz2", "position": [2, 0, 3], "components": [
        {"type": "BoxCollider", "size": [1, 1, 1], "trigger": true}, {"type": "Sensor", "tipo": 0}]},
      {"name": "Cauda", "position": [0, 0, -3], "components": [
        {"type": "BoxCollider", "size": [1, 1, 1], "trigger": true}, {"type": "Sensor", "tipo": 1}]}
    ]},
    {"name": "Pedra1", "position": [0, -500, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Pedra2", "position": [0, -600, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Chao", "position": [0, -300, 0], "components": [
      {"type": "BoxCollider", "size": [50, 2, 50], "trigger": true}, {"type": "groundtrigger"}]},
    {"name": "Seta", "position": [0, 0, 0], "components": [
      {"type": "SegueObjeto", "ObjetoASerSeguido": "airplane"}]},
    {"name": "Helice", "components": [{"type": "RotatingScript", "zRotation": 1, "SpeedRotation": 5}]},
    {"name": "gamesharkpoint", "position": [100, 50, 200], "rotation": [0, 90, 0]},
    {"name": "Shark", "components": [{"type": "game_shark"}]},
    {"name": "Destino", "position": [3000, 30, 4000]},
    {"name": "Marcador", "position": [0, 10, 20], "components": [{"type": "direcao", "target": "Destino"}]}
  ]
})";

class Componentes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene must be written and its factory handed to the engine before loadScene can find it
    // by name.
    assets.scene("Componentes", CENA);
    h.engine().setFactory(assets.factory());
    ASSERT_TRUE(h.loadScene("Componentes"));
    h.step();
  }
  eng::GameObject* o(const char* nome) { return h.findAny(nome); }
  // Puts a standing block where an object of the airplane is (or far away).
  void poe(const char* pedra, const char* em) {
    // With no object given, the block goes to y = -900, away from the sensors, the ground volume
    // and the other block's starting place.
    o(pedra)->setPosition(em ? o(em)->position() : eng::Vec3(0, -900, 0));
    h.step(2);
  }
  float yaw(eng::GameObject* g) { return eng::toEulerDegrees(g->rotation()).y; }

  // Declared before the harness, so it is destroyed after it and the asset factory's source
  // outlives the engine using it.
  test::TempAssets assets;
  lumira::test::AppHarness h{{.loadFirstScene = false}};
};

TEST_F(Componentes, FollowCameraSettlesBehindAndAboveTheTargetLookingAtIt) {
  eng::GameObject* aviao = o("airplane");
  aviao->setRotation(eng::eulerDegrees({0, 350, 0}));
  h.advance(6);
  eng::GameObject* cam = o("Camera");
  // Heading 350 points forward to about (-0.17, 0, 0.98), so 12 behind an airplane at (0, 10, 0)
  // is about (2.08, 10, -11.82). The height of 4 is added separately, which gives the 14 expected
  // for y.
  const eng::Vec3 atras =
      aviao->position() - eng::eulerDegrees({0, 350, 0}) * eng::Vec3(0, 0, 1) * 12.f;
  EXPECT_NEAR(cam->position().x, atras.x, 0.05);
  EXPECT_NEAR(cam->position().z, atras.z, 0.05);
  EXPECT_NEAR(cam->position().y, 14, 0.05);
  const eng::Vec3 olhar = cam->rotation() * eng::Vec3(0, 0, 1);
  EXPECT_GT(glm::dot(olhar, glm::normalize(aviao->position() - cam->position())), 0.9999f);

  // Turning across 0°: the camera swings the short way (through 0, not back through 180).
  aviao->setRotation(eng::eulerDegrees({0, 10, 0}));
  h.step();
  // The yaw may come back negative, so it is brought into 0 to 360 first: -8 becomes 352 and 5
  // stays 5. The short way round then shows as a value above 350 or below 10.
  const float y = std::fmod(yaw(cam) + 360.f, 360.f);
  EXPECT_TRUE(y > 350 || y < 10) << y;
  // Damped: a fraction of the way, not all of it, in one frame.
  EXPECT_FALSE(std::abs(y - 10) < 0.5f);
}

TEST_F(Componentes, SensorsShareOneFlagPerTypeAndLeavingClearsIt) {
  EXPECT_EQ(Sensor::sensorFrente, 0);
  poe("Pedra1", "Nariz");
  EXPECT_EQ(Sensor::sensorFrente, 1);
  EXPECT_EQ(Sensor::sensorTraz, 0);
  // The second block must arrive before the first leaves. In the other order its entry would set
  // the flag again and hide that any sensor's exit clears it, since contacts are not counted.
  poe("Pedra2", "Nariz2");
  poe("Pedra1", nullptr);
  EXPECT_EQ(Sensor::sensorFrente, 0) << "cleared although Nariz2 still touches";
  poe("Pedra1", "Cauda");
  EXPECT_EQ(Sensor::sensorTraz, 1);
  EXPECT_EQ(Sensor::sensorFrenteCima, 0);
}

TEST_F(Componentes, GroundVolumeSetsOnEnteringAndLeavingChangesNothing) {
  // The flag is static and may hold a value from an earlier test, so it is zeroed before the
  // contact that should set it.
  groundtrigger::triggered = 0;
  poe("Pedra1", "Chao");
  EXPECT_EQ(groundtrigger::triggered, 1);
  groundtrigger::triggered = 0;  // the flight controller's doing, airborne
  poe("Pedra1", nullptr);
  EXPECT_EQ(groundtrigger::triggered, 0);
}

TEST_F(Componentes, LandingGearHidesFromHeightFiftyAndComesBackBelow) {
  struct Caso {
    float alturaAviao;  // the gear hangs 1 m below
    bool visivel;
  };
  // The limit applies to the gear's own height, one less than the airplane's: 50.9 puts it at
  // 49.9, still shown, and 51 puts it at exactly 50, hidden. The 50.5 after 400 checks that hidden
  // gear returns.
  for (const Caso c : {Caso{10, true}, Caso{50.9f, true}, Caso{51, false}, Caso{400, false},
                       Caso{50.5f, true}, Caso{-5, true}}) {
    o("airplane")->setPosition({0, c.alturaAviao, 0});
    h.step();
    EXPECT_EQ(o("Gear")->get<eng::render::MeshRenderer>()->visible, c.visivel) << c.alturaAviao;
  }
}

TEST_F(Componentes, ArrowFacesItsObjectAndTheSpinnerTurnsAFixedStepAFrame) {
  o("airplane")->setPosition({30, 0, 0});
  h.step();
  const eng::Vec3 f = o("Seta")->rotation() * eng::Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-4);
  const eng::Quat antes = o("Helice")->localRotation;
  h.step(3);
  // Multiplying by the inverse of the old rotation leaves just the turn made since, in the
  // propeller's own axes. Three frames at 1 × 5 degrees give 15, with no scaling by elapsed time,
  // so the spin rate follows the frame rate.
  const float graus = glm::degrees(glm::angle(glm::inverse(antes) * o("Helice")->localRotation));
  EXPECT_NEAR(graus, 15, 1e-2);
  const eng::Vec3 eixo = glm::axis(glm::inverse(antes) * o("Helice")->localRotation);
  EXPECT_NEAR(std::abs(eixo.z), 1, 1e-3) << "about its own z";
}

TEST_F(Componentes, DirectionMarkerActsOnlyWithAeroporto02AndStaysOnScreen) {
  const eng::Vec3 antes = o("Marcador")->position();
  h.step(5);
  EXPECT_EQ(o("Marcador")->position(), antes) << "no Aeroporto02: nothing moves";

  // An empty object with this name is enough to wake the marker; it needs no components.
  h.engine().createObject("Aeroporto02");
  h.step();
  auto* cam = eng::render::Camera3D::main(h.engine());
  ASSERT_NE(cam, nullptr);
  // Viewport coordinates run from 0 to 1 across the screen, so these bounds, with a little
  // rounding room, mean the marker is in view.
  const eng::Vec3 v = cam->worldToViewport(o("Marcador")->position());
  EXPECT_GE(v.x, -1e-3);
  EXPECT_LE(v.x, 1 + 1e-3);
  EXPECT_GE(v.y, -1e-3);
  EXPECT_LE(v.y, 1 + 1e-3);
  EXPECT_NE(o("Marcador")->position(), antes);
  auto* d = o("Marcador")->get<lumira::direcao>();
  const eng::Vec3 cima = o("Marcador")->rotation() * eng::Vec3(0, 1, 0);
  // angulo is in degrees, counted from the x axis towards y: at 0 the marker's up would point
  // along x, and at 90 straight up.
  const float rad = glm::radians(d->angulo);
  EXPECT_NEAR(cima.x, std::cos(rad), 1e-3) << "its up points at the target";
  EXPECT_NEAR(cima.y, std::sin(rad), 1e-3);
}

TEST_F(Componentes, TeleportKeyOnlyForTheTesterInAnyLetterCase) {
  lumira::Configuracoes::codigoTestador = "QZ58";
  // Press and release fall in separate frames, so each call is a complete new key press.
  auto aperta = [&] {
    h.engine().service<eng::Input>()->keyDown("m");
    h.step();
    h.engine().service<eng::Input>()->keyUp("m");
    h.step();
  };
  Estaticos::USUARIOEMJOGO = "Ana";
  aperta();
  EXPECT_EQ(o("airplane")->position(), eng::Vec3(0, 10, 0));
  Estaticos::USUARIOEMJOGO = "qz58";
  aperta();
  EXPECT_EQ(o("airplane")->position(), eng::Vec3(100, 50, 200));
  EXPECT_NEAR(eng::toEulerDegrees(o("airplane")->rotation()).y, 90, 1e-3);

  h.engine().destroy(o("gamesharkpoint"));
  // The airplane is moved away from the old teleport position first, so that a jump would be
  // noticed.
  o("airplane")->setPosition({0, 10, 0});
  aperta();
  EXPECT_EQ(o("airplane")->position(), eng::Vec3(0, 10, 0)) << "no point: nothing happens";
}

}  // namespace
