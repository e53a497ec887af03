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

constexpr int PASSOS[TerrenoEmPedacos::NIVEIS] = {1, 2, 4, 8};  // point step of each level
const eng::Color COR_DO_MAR = eng::Color::rgba8(40, 110, 170);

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

// One edge of a chunk: its points from (i, j) in steps of (di, dj).
struct Borda {
  int i, j, di, dj;
};

// The height of an edge drawn at a point step of passo, k fine points along it.
float alturaNaBorda(const Grade& g, Borda b, int passo, int k) {
  const int k0 = k / passo * passo;
  const int k1 = std::min(k0 + passo, Terreno::CELULAS_POR_PEDACO);
  const float t = k1 == k0 ? 0.f : float(k - k0) / float(k1 - k0);
  const float h0 = g.h(b.i + b.di * k0, b.j + b.dj * k0);
  return h0 + (g.h(b.i + b.di * k1, b.j + b.dj * k1) - h0) * t;
}

// How far the skirt of an edge drawn at passo must hang: down to the lowest any level
// of the neighbour can draw that edge, plus a little for the pixels a seam leaves open.
// On flat land that is a few metres; a tall skirt would be drawn for nothing (seen
// edge-on from a low airplane, a chunk's skirts cover a good share of the screen).
float fundoDaSaia(const Grade& g, Borda b, int passo) {
  float fundo = 0;
  for (int k = 0; k <= Terreno::CELULAS_POR_PEDACO; ++k) {
    float menor = alturaNaBorda(g, b, passo, k);
    for (int p : PASSOS) menor = std::min(menor, alturaNaBorda(g, b, p, k));
    fundo = std::max(fundo, alturaNaBorda(g, b, passo, k) - menor);
  }
  return fundo + 3.f * float(passo);
}

// One chunk (i0, j0 its first point) at a point step of passo, with its skirt, and the
// sea over it where any of it lies under the sea. The sea is drawn before the land: a
// beach a hand above the water is as near as the depth buffer can tell from afar, and
// the land must win there or the coast frays into steps. Land wholly under the sea is
// left out, so the sea under it is all the pixel pays for.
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
  auto submerso = [&](std::initializer_list<uint32_t> pontos) {
    for (uint32_t p : pontos)
      if (m.positions[p].y >= SEA_LEVEL) return false;
    return true;
  };
  auto at = [&](int a, int c) { return uint32_t(c * lado + a); };
  // Wet where any point of the full grid is: a coarse level whose own points all stand
  // above the sea still shows the water its land dips under.
  bool mar = false;
  for (int j = j0; j <= j0 + Terreno::CELULAS_POR_PEDACO; ++j)
    for (int i = i0; i <= i0 + Terreno::CELULAS_POR_PEDACO; ++i) mar = mar || g.h(i, j) < SEA_LEVEL;
  for (int c = 0; c + 1 < lado; ++c)
    for (int a = 0; a + 1 < lado; ++a) {
      const uint32_t p = at(a, c), q = at(a + 1, c), d = at(a, c + 1), e = at(a + 1, c + 1);
      if (!submerso({p, d, q})) m.indices.insert(m.indices.end(), {p, d, q});  // up-facing
      if (!submerso({q, d, e})) m.indices.insert(m.indices.end(), {q, d, e});
    }
  // The skirt: each edge's points again, lowered, joined to the edge by a strip facing
  // out of the chunk: a gap between two chunks is seen from the lower one's side, where
  // the higher one's skirt shows.
  auto saia = [&](auto ponto, Borda borda, bool paraFora) {
    const Vec3 fundo(0, fundoDaSaia(g, borda, passo), 0);
    for (int k = 0; k + 1 < lado; ++k) {
      const uint32_t a = ponto(k), c = ponto(k + 1);
      const uint32_t a2 = vertice(m.positions[a] - fundo, m.normals[a]);
      const uint32_t c2 = vertice(m.positions[c] - fundo, m.normals[c]);
      const auto faixa =
          paraFora ? std::array{a, c, a2, c, c2, a2} : std::array{a, a2, c, c, a2, c2};
      for (size_t t = 0; t < 6; t += 3)
        if (!submerso({faixa[t], faixa[t + 1], faixa[t + 2]}))
          m.indices.insert(m.indices.end(), faixa.begin() + t, faixa.begin() + t + 3);
    }
  };
  // Along +x on the -z edge, a then c then a2 below turns to face -z: out of the chunk.
  const int ultimo = Terreno::CELULAS_POR_PEDACO;
  saia([&](int k) { return at(k, 0); }, {i0, j0, 1, 0}, true);
  saia([&](int k) { return at(k, lado - 1); }, {i0, j0 + ultimo, 1, 0}, false);
  saia([&](int k) { return at(0, k); }, {i0, j0, 0, 1}, false);
  saia([&](int k) { return at(lado - 1, k); }, {i0 + ultimo, j0, 0, 1}, true);
  if (mar) {
    const Vec3 a = g.ponto(i0, j0), c = g.ponto(i0 + ultimo, j0 + ultimo);
    b.color(COR_DO_MAR);
    b.quad({a.x, SEA_LEVEL, a.z}, {a.x, SEA_LEVEL, c.z}, {c.x, SEA_LEVEL, c.z},
           {c.x, SEA_LEVEL, a.z});
    std::rotate(m.indices.begin(), m.indices.end() - 6, m.indices.end());  // drawn first
  }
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
  for (int j0 = 0; j0 + 1 < g.n; j0 += Terreno::CELULAS_POR_PEDACO)
    for (int i0 = 0; i0 + 1 < g.n; i0 += Terreno::CELULAS_POR_PEDACO) {
      for (int nivel = 0; nivel < TerrenoEmPedacos::NIVEIS; ++nivel)
        t.pedacos[nivel].push_back(pedaco(g, i0, j0, PASSOS[nivel]));
      t.centros.push_back(t.pedacos[0].back()->bounds.center());
    }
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
  if (distancia < DISTANCIA_NIVEL2) return 1;
  return distancia < DISTANCIA_NIVEL3 ? 2 : 3;
}

void Terreno::onStart() {
  const TerrenoEmPedacos& t = terrenoEmPedacos(licao);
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
  // Children: the chunks in order.
  for (size_t k = 0; k < t.centros.size() && k < filhos.size(); ++k) {
    auto* mr = filhos[k]->get<eng::render::MeshRenderer>();
    if (!mr) continue;
    const Vec3 centro = Vec3(mundo * eng::Vec4(t.centros[k], 1));
    mr->setMesh(t.pedacos[nivelPara(glm::length(centro - olho))][k]);
  }
}

}  // namespace lumira
