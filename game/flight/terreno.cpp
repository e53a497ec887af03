#include "flight/terreno.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "core/engine.h"
#include "core/object.h"
#include "flight/cenario.h"
#include "render/camera3d.h"
#include "render/mesh_renderer.h"

namespace lumira {

namespace {

using eng::Vec3;
using eng::render::MeshBuilder;

constexpr float SAIA = 60;  // metres the skirt hangs below a chunk's edge

struct Grade {
  int n = TERRENO_PONTOS;
  float meio = TERRENO_CELULA * float(TERRENO_PONTOS - 1) / 2;
  std::vector<float> alturas;
  float h(int i, int j) const {
    i = std::clamp(i, 0, n - 1);
    j = std::clamp(j, 0, n - 1);
    return alturas[size_t(j) * size_t(n) + size_t(i)];
  }
  Vec3 ponto(int i, int j) const {
    return {float(i) * TERRENO_CELULA - meio, h(i, j), float(j) * TERRENO_CELULA - meio};
  }
  // Smooth normals from the full grid, so every level is lit alike.
  Vec3 normal(int i, int j) const {
    return glm::normalize(
        Vec3(h(i - 1, j) - h(i + 1, j), 2 * TERRENO_CELULA, h(i, j - 1) - h(i, j + 1)));
  }
};

// One chunk (i0, j0 its first point) at a point step of passo, with its skirt.
eng::render::MeshPtr pedaco(const Grade& g, int i0, int j0, int passo) {
  const int lado = Terreno::CELULAS_POR_PEDACO / passo + 1;
  MeshBuilder b;
  eng::render::Mesh& m = b.mesh();
  auto vertice = [&](Vec3 p, Vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(corDoTerreno(p.y));
    return uint32_t(m.positions.size() - 1);
  };
  for (int b2 = 0; b2 < lado; ++b2)
    for (int a = 0; a < lado; ++a) {
      const int i = i0 + a * passo, j = j0 + b2 * passo;
      vertice(g.ponto(i, j), g.normal(i, j));
    }
  auto at = [&](int a, int c) { return uint32_t(c * lado + a); };
  for (int c = 0; c + 1 < lado; ++c)
    for (int a = 0; a + 1 < lado; ++a) {
      const uint32_t p = at(a, c), q = at(a + 1, c), d = at(a, c + 1), e = at(a + 1, c + 1);
      m.indices.insert(m.indices.end(), {p, d, q, q, d, e});  // up-facing
    }
  // The skirt: each edge's points again, lowered, joined to the edge by a strip facing
  // outwards (both windings, as it is seen from either side through a gap).
  auto saia = [&](auto ponto) {
    for (int k = 0; k + 1 < lado; ++k) {
      const uint32_t a = ponto(k), c = ponto(k + 1);
      const uint32_t a2 = vertice(m.positions[a] - Vec3(0, SAIA, 0), m.normals[a]);
      const uint32_t c2 = vertice(m.positions[c] - Vec3(0, SAIA, 0), m.normals[c]);
      m.indices.insert(m.indices.end(), {a, c, a2, c, c2, a2, a, a2, c, c, a2, c2});
    }
  };
  saia([&](int k) { return at(k, 0); });
  saia([&](int k) { return at(k, lado - 1); });
  saia([&](int k) { return at(0, k); });
  saia([&](int k) { return at(lado - 1, k); });
  return b.build();
}

TerrenoEmPedacos constroi(int licao) {
  Grade g;
  g.alturas.resize(size_t(g.n) * size_t(g.n));
  for (int j = 0; j < g.n; ++j)
    for (int i = 0; i < g.n; ++i)
      g.alturas[size_t(j) * size_t(g.n) + size_t(i)] = alturaTerreno(
          licao, float(i) * TERRENO_CELULA - g.meio, float(j) * TERRENO_CELULA - g.meio);
  TerrenoEmPedacos t;
  const int passos[TerrenoEmPedacos::NIVEIS] = {1, 2, 4};
  for (int j0 = 0; j0 + 1 < g.n; j0 += Terreno::CELULAS_POR_PEDACO)
    for (int i0 = 0; i0 + 1 < g.n; i0 += Terreno::CELULAS_POR_PEDACO) {
      for (int nivel = 0; nivel < TerrenoEmPedacos::NIVEIS; ++nivel)
        t.pedacos[nivel].push_back(pedaco(g, i0, j0, passos[nivel]));
      t.centros.push_back(t.pedacos[0].back()->bounds.center());
    }
  MeshBuilder mar;
  mar.color(eng::Color::rgba8(40, 110, 170));
  const float m = g.meio;
  mar.quad({-m, SEA_LEVEL, -m}, {-m, SEA_LEVEL, m}, {m, SEA_LEVEL, m}, {m, SEA_LEVEL, -m});
  t.mar = mar.build();
  return t;
}

}  // namespace

const TerrenoEmPedacos& terrenoEmPedacos(int licao) {
  static std::map<int, TerrenoEmPedacos> feitos;
  licao = std::clamp(licao, 0, NUM_VOOS - 1);
  auto it = feitos.find(licao);
  if (it == feitos.end()) it = feitos.emplace(licao, constroi(licao)).first;
  return it->second;
}

void Terreno::reflect(eng::Reflector& r) { field(r, "licao", licao); }

int Terreno::nivelPara(float distancia) {
  if (distancia < DISTANCIA_NIVEL1) return 0;
  return distancia < DISTANCIA_NIVEL2 ? 1 : 2;
}

void Terreno::onStart() {
  const TerrenoEmPedacos& t = terrenoEmPedacos(licao);
  eng::GameObject* mar = engine().createObject("Mar", &object());
  mar->add<eng::render::MeshRenderer>()->setMesh(t.mar);
  for (size_t k = 0; k < t.centros.size(); ++k) {
    eng::GameObject* p = engine().createObject("Pedaco" + std::to_string(k), &object());
    p->add<eng::render::MeshRenderer>()->setMesh(t.pedacos[TerrenoEmPedacos::NIVEIS - 1][k]);
  }
}

void Terreno::lateUpdate(float) {
  eng::render::Camera3D* cam = eng::render::Camera3D::main(engine());
  if (!cam) return;
  const TerrenoEmPedacos& t = terrenoEmPedacos(licao);
  const eng::Mat4 mundo = object().worldMatrix();
  const Vec3 olho = cam->object().position();
  const auto& filhos = object().children();
  // Children: the sea, then the chunks in order.
  for (size_t k = 0; k < t.centros.size() && k + 1 < filhos.size(); ++k) {
    auto* mr = filhos[k + 1]->get<eng::render::MeshRenderer>();
    if (!mr) continue;
    const Vec3 centro = Vec3(mundo * eng::Vec4(t.centros[k], 1));
    mr->setMesh(t.pedacos[nivelPara(glm::length(centro - olho))][k]);
  }
}

}  // namespace lumira
