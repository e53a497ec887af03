// The flight scenes "Game_0" … "Game_10" as they open: each route's terrain, both
// airports with runway, tower and hangar, the destination's landmark, and the airplane
// picked in the chooser standing on the runway.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/object.h"
#include "flight/cenario.h"
#include "flight/componentes_voo.h"
#include "flight/modelos.h"
#include "render/camera3d.h"
#include "render/mesh_renderer.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"

namespace {

using lumira::Estaticos;
using lumira::test::AppHarness;

const eng::render::Mesh* malha(eng::GameObject* o) {
  auto* mr = o ? o->get<eng::render::MeshRenderer>() : nullptr;
  return mr ? mr->meshData().get() : nullptr;
}

TEST(CenasDeVoo, EachOpensWithItsTerrainAirportsLandmarkAndTheChosenAirplane) {
  AppHarness h{{.loadFirstScene = false}};
  for (int n = 0; n <= 10; ++n) {
    SCOPED_TRACE("Game_" + std::to_string(n));
    const int aviao = (n * 3) % 10;
    Estaticos::Aviao_Escolido = aviao;
    ASSERT_TRUE(h.loadScene("Game_" + std::to_string(n)));
    h.step(2);
    EXPECT_EQ(h.find("Voo/Terreno")->get<eng::render::MeshRenderer>()->mesh,
              "Terreno" + std::to_string(n));
    EXPECT_NE(malha(h.find("Voo/Terreno")), nullptr);
    EXPECT_EQ(h.find("Voo/Cidade")->get<eng::render::MeshRenderer>()->mesh,
              "Marco" + std::to_string(n));
    for (const char* a : {"Voo/Aeroporto01", "Voo/Aeroporto02"})
      for (const char* parte : {"Pista", "Torre", "Hangar"})
        EXPECT_NE(malha(h.find(std::string(a) + "/" + parte)), nullptr) << a << "/" << parte;
    EXPECT_NE(h.findAny("Aeroporto02"), nullptr) << "the direction marker looks it up";

    eng::GameObject* modelo = h.find("Voo/airplane/Aviao" + std::to_string(aviao));
    ASSERT_NE(modelo, nullptr);
    const eng::render::Mesh* trem = malha(modelo->child("TremPouso"));
    ASSERT_NE(trem, nullptr);
    const float rodas = trem->bounds.transformed(modelo->worldMatrix()).min.y;
    EXPECT_NEAR(rodas, 0.1f, 0.05f) << "wheels on the runway";
    EXPECT_TRUE(modelo->child("TremPouso")->get<eng::render::MeshRenderer>()->visible);
    const eng::Vec3 p = modelo->position();
    EXPECT_LT(std::abs(p.x), 20) << "on the runway";
    EXPECT_LT(std::abs(p.z), 800);

    auto* cam = eng::render::Camera3D::main(h.engine());
    ASSERT_NE(cam, nullptr);
    const eng::Vec3 v = cam->worldToViewport(p);
    EXPECT_TRUE(v.x > 0.3f && v.x < 0.7f && v.y > 0.2f && v.y < 0.8f && v.z > 0)
        << "the airplane in the middle of the first frame: " << v.x << ", " << v.y;
    EXPECT_EQ(lumira::groundtrigger::triggered, 1) << "it starts on the ground";
  }
}

TEST(CenasDeVoo, TerrainSuitsEachRoute) {
  struct Rota {
    int n;
    bool mar;
    float picoMinimo, picoMaximo;
  };
  const std::vector<Rota> rotas = {
      {0, true, 20, 200},     // Miami: coast and low land
      {3, false, 600, 4000},  // Bogota: high Andes, no sea in sight... almost
      {6, false, 10, 150},    // Asuncion: plains
      {8, true, 10, 150},     // Buenos Aires: flat by the river
      {9, true, 700, 4000},   // Santiago: the Andes by the sea
  };
  for (const Rota& r : rotas) {
    const auto m = lumira::constroiTerreno(r.n);
    float topo = -1e9f;
    int molhados = 0;
    for (const eng::Vec3& q : m->positions) {
      topo = std::max(topo, q.y);
      molhados += q.y < lumira::SEA_LEVEL;
    }
    EXPECT_EQ(molhados > int(m->positions.size() / 20), r.mar) << "sea on route " << r.n;
    EXPECT_GE(topo, r.picoMinimo) << "route " << r.n;
    EXPECT_LE(topo, r.picoMaximo) << "route " << r.n;
    for (eng::Vec3 pista : {eng::Vec3(0, 0, 0), eng::Vec3(0, 0, 780),
                            eng::Vec3(lumira::DESTINO_X, 0, lumira::DESTINO_Z - 780)})
      EXPECT_EQ(lumira::alturaTerreno(r.n, pista.x, pista.z), 0) << "flat airport, route " << r.n;
  }
}

TEST(CenasDeVoo, TenDistinctAirplanesEachWithGearThatReachesTheGround) {
  std::vector<std::string> formas;
  for (int i = 0; i < 10; ++i) {
    const auto corpo = lumira::constroiAviao(i);
    const auto trem = lumira::constroiTrem(i);
    ASSERT_TRUE(corpo->valid() && trem->valid()) << i;
    EXPECT_NEAR(trem->bounds.min.y, -lumira::alturaRodas(i), 1e-3) << i;
    EXPECT_GT(corpo->bounds.min.y, trem->bounds.min.y) << "the wheels are lowest, " << i;
    EXPECT_GT(corpo->bounds.max.z, 0) << "nose forward, " << i;
    const eng::Vec3 e = corpo->bounds.extent();
    formas.push_back(std::to_string(corpo->vertexCount()) + " " + std::to_string(int(e.x * 10)) +
                     " " + std::to_string(int(e.z * 10)));
  }
  std::sort(formas.begin(), formas.end());
  EXPECT_EQ(std::unique(formas.begin(), formas.end()) - formas.begin(), 10)
      << "the models differ in build, not only in colour";
}

}  // namespace
