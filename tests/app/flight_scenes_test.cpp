// The flight scenes "Game_0" … "Game_10" as they open: each route's terrain, both
// airports with runway, tower and hangar, the destination's landmark, and the airplane
// picked in the chooser standing on the runway.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/object.h"
#include "flight/aviao.h"
#include "flight/cenario.h"
#include "flight/componentes_voo.h"
#include "flight/controle_desafio.h"
#include "flight/modelos.h"
#include "flight/terreno.h"
#include "physics3d/physics3d.h"
#include "render/world.h"
#include "render/camera3d.h"
#include "render/mesh_renderer.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "support/pico.h"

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
    auto* terreno = h.get<lumira::Terreno>("Voo/Terreno");
    ASSERT_NE(terreno, nullptr);
    EXPECT_EQ(terreno->licao, n);
    EXPECT_NE(malha(h.find("Voo/Terreno/Pedaco0")), nullptr);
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
    // The chase camera stands off by the airplane's size: the smallest and the airliner
    // both take a tenth to a third of the view's width, wing tip to wing tip.
    const eng::render::Bounds b = malha(modelo)->bounds;
    const eng::Mat4 m = modelo->worldMatrix();
    const float esquerda = cam->worldToViewport(eng::Vec3(m * eng::Vec4(b.min.x, 0, 0, 1))).x;
    const float direita = cam->worldToViewport(eng::Vec3(m * eng::Vec4(b.max.x, 0, 0, 1))).x;
    EXPECT_GT(std::abs(direita - esquerda), 0.1f) << "airplane " << aviao;
    EXPECT_LT(std::abs(direita - esquerda), 0.35f) << "airplane " << aviao;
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

// Holding the tower's altitude on the straight way between the runways never meets the
// land on any route, however high its mountains rise elsewhere.
TEST(CenasDeVoo, TheStraightWayBetweenTheRunwaysClearsTheTowersLowestAltitude) {
  // The lowest the tower asks: the lowest airplane's cruise altitude less the 70 m its
  // random altitude changes may take off.
  float baixa = 1e9f;
  for (int i = 0; i < 10; ++i)
    baixa = std::min(baixa, float(lumira::ControleDesafio::altitudeDeCruzeiro(
                                lumira::Aviao::doModelo(i).ALTITUDE_MAXIMA)));
  baixa -= 70;
  const eng::Vec2 destino{lumira::DESTINO_X, lumira::DESTINO_Z};
  const eng::Vec2 lado = glm::normalize(eng::Vec2(destino.y, -destino.x));
  for (int n = 0; n < lumira::NUM_VOOS; ++n) {
    float topo = -1e9f;
    for (float t = 0; t <= 1; t += 0.01f)
      for (float l = -300; l <= 300; l += 50) {
        const eng::Vec2 p = destino * t + lado * l;
        topo = std::max(topo, lumira::alturaTerreno(n, p.x, p.y));
      }
    EXPECT_LT(topo, baixa - 30) << "route " << n;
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

// The chunk meshes of a terrain object's children.
const eng::render::Mesh* pedaco(AppHarness& h, size_t k) {
  return malha(h.find("Voo/Terreno/Pedaco" + std::to_string(k)));
}

TEST(TerrenoDeVoo, NearChunksAtFullDetailFarOnesCoarserAndOnlyWhatTheCameraSeesIsDrawn) {
  AppHarness h{{.loadFirstScene = false}};
  Estaticos::Aviao_Escolido = 0;
  ASSERT_TRUE(h.loadScene("Game_9"));
  h.step(3);
  const lumira::TerrenoEmPedacos& t = lumira::terrenoEmPedacos(9);
  const size_t n = t.centros.size();
  ASSERT_EQ(n, 64u) << "8 × 8 chunks of 16 cells";
  auto* cam = eng::render::Camera3D::main(h.engine());
  ASSERT_NE(cam, nullptr);
  int porNivel[lumira::TerrenoEmPedacos::NIVEIS] = {};
  for (size_t k = 0; k < n; ++k) {
    const float d = glm::length(t.centros[k] - cam->object().position());
    const int nivel = lumira::Terreno::nivelPara(d);
    EXPECT_EQ(pedaco(h, k), t.pedacos[nivel][k].get()) << "chunk " << k << " at " << d << " m";
    ++porNivel[nivel];
  }
  EXPECT_GT(porNivel[0], 0);
  EXPECT_GT(porNivel[3], porNivel[0] + porNivel[1]) << "most of the map is far";
  for (int nivel = 1; nivel < lumira::TerrenoEmPedacos::NIVEIS; ++nivel) {
    size_t antes = 0, agora = 0;
    for (size_t k = 0; k < n; ++k)
      antes += t.pedacos[nivel - 1][k]->triangleCount(),
          agora += t.pedacos[nivel][k]->triangleCount();
    EXPECT_LT(agora * 2, antes) << "each level has a quarter of the ground's triangles of the one "
                                   "before (and half its skirt's)";
  }

  // Chunks behind the camera or past the fog are not sent to the 3D pass.
  const auto* w = h.engine().service<eng::render::WorldFrame>();
  ASSERT_NE(w, nullptr);
  int enviados = 0;
  for (const auto& d : w->meshes)
    for (size_t k = 0; k < n; ++k)
      enviados += d.source == h.find("Voo/Terreno/Pedaco" + std::to_string(k));
  EXPECT_GT(enviados, 0);
  EXPECT_LT(enviados, int(n) / 2) << "the camera on the runway sees less than half the map";

  // Flying on: the chunks under the airplane come to full detail.
  h.find("Voo/airplane")->setPosition({600, 300, 1800});
  h.step(2);
  for (size_t k = 0; k < n; ++k)
    if (glm::length(t.centros[k] - eng::Vec3(600, 300, 1800)) < 400) {
      EXPECT_EQ(pedaco(h, k), t.pedacos[0][k].get()) << "chunk " << k;
    }
}

// One chunk mesh seen along one of its edges (x or z fixed at `em`): the height of its
// ground there, and how far below the ground its skirt hangs, at a point of the edge.
struct BordaDoPedaco {
  const eng::render::Mesh& m;
  bool xFixo;
  float em;
  bool naBorda(const eng::Vec3& p) const { return std::abs((xFixo ? p.x : p.z) - em) < 1e-2f; }
  float ao(const eng::Vec3& p) const { return xFixo ? p.z : p.x; }
  // The ground's height at t along the edge, between the mesh's own points (the
  // highest point at a place is the ground, the ones below it are the skirt's).
  float chao(float t) const {
    float a = -1e9f, b = 1e9f, ha = 0, hb = 0;
    for (const eng::Vec3& p : m.positions) {
      if (!naBorda(p) || std::abs(p.y - lumira::SEA_LEVEL) < 1e-4f) continue;
      const float u = ao(p);
      if (u <= t && (u > a || (u == a && p.y > ha))) a = u, ha = p.y;
      if (u >= t && (u < b || (u == b && p.y > hb))) b = u, hb = p.y;
    }
    return b == a ? ha : ha + (hb - ha) * (t - a) / (b - a);
  }
  // The lowest the skirt reaches at a point of the mesh's own on the edge.
  float fundo(float t) const {
    float y = 1e9f;
    for (const eng::Vec3& p : m.positions)
      if (naBorda(p) && std::abs(ao(p) - t) < 1e-2f) y = std::min(y, p.y);
    return y;
  }
};

TEST(TerrenoDeVoo, EveryLevelFollowsTheTerrainAndItsSkirtsCloseEveryGapBetweenLevels) {
  // Neighbouring chunks drawn at different levels meet along an edge at different
  // heights; the higher one's skirt must reach the lower one's ground, or the sky shows
  // through. A skirt hangs no deeper than the worst such gap on its edge and a small
  // margin: on a software rasteriser its pixels cost as much as the ground's.
  constexpr int L = lumira::Terreno::CELULAS_POR_PEDACO;
  constexpr int N = lumira::TerrenoEmPedacos::NIVEIS;
  const float celula = lumira::TERRENO_CELULA;
  for (int licao : {3, 6, 9}) {
    SCOPED_TRACE("lesson " + std::to_string(licao));
    const lumira::TerrenoEmPedacos& t = lumira::terrenoEmPedacos(licao);
    for (size_t k = 0; k + 1 < t.centros.size(); ++k) {
      if ((k + 1) % 8 == 0) continue;  // the last of a row has no right-hand neighbour
      for (int a = 0; a < N; ++a) {
        const auto& ma = *t.pedacos[a][k];
        ASSERT_TRUE(ma.valid());
        const float x = ma.bounds.max.x;  // the edge shared with chunk k + 1
        const float z0 = ma.bounds.min.z;
        const BordaDoPedaco ea{ma, true, x};
        // The same all along the edge (at its ends the next edge's skirt hangs too).
        const float meio = z0 + float(L / 2) * celula;
        const float fundo = ea.chao(meio) - ea.fundo(meio);
        float precisa = 0;
        for (int b = 0; b < N; ++b) {
          const BordaDoPedaco eb{*t.pedacos[b][k + 1], true, x};
          for (int i = 0; i <= L; ++i) {
            const float z = z0 + float(i) * celula;
            precisa = std::max(precisa, ea.chao(z) - eb.chao(z));
          }
        }
        EXPECT_GE(fundo, precisa) << "a gap at chunk " << k << " drawn at level " << a;
        EXPECT_LE(fundo, precisa + 3.f * float(1 << a) + 0.01f)
            << "a needlessly deep skirt at chunk " << k << " level " << a;
      }
    }
  }
}

TEST(TerrenoDeVoo, ChunksWithWaterCarryTheirSeaAndLeaveOutTheLandUnderIt) {
  // Santiago's route runs along the sea; its coast chunks carry a sea sheet at every
  // level, drawn first so the land wins where the two are as near as the depth buffer
  // can tell; land wholly under the sea is not drawn.
  const lumira::TerrenoEmPedacos& t = lumira::terrenoEmPedacos(9);
  int comMar = 0, semMar = 0;
  for (size_t k = 0; k < t.centros.size(); ++k) {
    const auto& fino = *t.pedacos[0][k];
    bool molhado = false;
    for (const eng::Vec3& p : fino.positions)  // its ground under the sea somewhere
      molhado = molhado || (p.y < lumira::SEA_LEVEL &&
                            std::abs(p.y - lumira::alturaTerreno(9, p.x, p.z)) < 1e-3f);
    (molhado ? comMar : semMar)++;
    for (int nivel = 0; nivel < lumira::TerrenoEmPedacos::NIVEIS; ++nivel) {
      const auto& m = *t.pedacos[nivel][k];
      auto noMar = [&](size_t i) {
        return std::abs(m.positions[m.indices[i]].y - lumira::SEA_LEVEL) < 1e-4f;
      };
      bool mar = m.indices.size() >= 6;
      for (size_t i = 0; mar && i < 6; ++i) mar = noMar(i);
      EXPECT_EQ(mar, molhado) << "chunk " << k << " level " << nivel
                              << ": the sea is its first quad exactly when it is wet";
      for (size_t i = mar ? 6 : 0; i + 2 < m.indices.size(); i += 3) {
        bool submerso = true;
        for (size_t v = 0; v < 3; ++v)
          submerso = submerso && m.positions[m.indices[i + v]].y < lumira::SEA_LEVEL;
        EXPECT_FALSE(submerso) << "chunk " << k << " level " << nivel
                               << " draws land under the sea";
      }
    }
  }
  EXPECT_GT(comMar, 0);
  EXPECT_GT(semMar, 0);
}

// Records what the test body touches.
class Toques : public eng::Component, public eng::physics3d::ContactHandler3D {
 public:
  std::vector<std::string> tags;
  void onCollisionEnter3D(const eng::physics3d::CollisionEvent3D& e) override {
    tags.push_back(e.otherTag);
  }
};

TEST(TerrenoDeVoo, TheTerrainTheRunwayTowerAndHangarAreSolid) {
  AppHarness h{{.loadFirstScene = false}};
  ASSERT_TRUE(h.loadScene("Game_3"));
  h.step(2);
  struct Queda {
    eng::Vec3 de;
    std::string tag;
  };
  // The Andes of route 3 rise north of the airport; the runway's tag spares a landing.
  const eng::Vec3 pico = lumira::test::picoDoTerreno(3);
  const std::vector<Queda> quedas = {
      {{0, 20, 0}, "pista"},
      {{pico.x, pico.y + 20, pico.z}, "terreno"},
      {{90, 60, 60}, ""},  // the tower: untagged, so a crash
  };
  for (const Queda& q : quedas) {
    SCOPED_TRACE(q.tag);
    eng::GameObject* bola = h.engine().createObject("Bola");
    bola->setPosition(q.de);
    bola->add<eng::physics3d::RigidBody>();
    bola->add<eng::physics3d::SphereCollider>()->radius = 1;
    auto* toques = bola->add<Toques>();
    ASSERT_TRUE(h.runUntil([&] { return !toques->tags.empty(); }, 5.0));
    EXPECT_EQ(toques->tags.front(), q.tag);
    h.engine().destroy(bola);
    h.step();
  }
}

TEST(TerrenoDeVoo, CloudAndRingMeshes) {
  const auto nuvem = lumira::constroiNuvem();
  const auto argola = lumira::constroiArgola();
  ASSERT_TRUE(nuvem->valid() && argola->valid());
  EXPECT_GT(nuvem->bounds.extent().x, 25);
  // The ring stands across z: wide and tall, thin along the way through, open in the middle.
  const eng::Vec3 e = argola->bounds.extent();
  EXPECT_NEAR(e.x, 14.8f, 0.5f);
  EXPECT_NEAR(e.y, 14.8f, 0.5f);
  EXPECT_LT(e.z, 1);
  for (const eng::Vec3& p : argola->positions) EXPECT_GT(glm::length(eng::Vec2(p.x, p.y)), 12);
}

}  // namespace
