#include "flight/cenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "render/mesh_library.h"

namespace lumira {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using eng::render::MeshBuilder;

Color rgb(int r, int g, int b) { return Color::rgba8(r, g, b); }

// By lesson: the route from the lesson's city to the next one.
const std::array<Relevo, NUM_VOOS> RELEVOS = {{
    {0.55f, 90, 120, 15, 11},    // Miami: sea to the east, low land
    {0.25f, 270, 520, 60, 12},   // Mexico City: high plateau and volcanoes
    {0.45f, 0, 300, 40, 13},     // Panama: the isthmus between two seas
    {0.05f, 0, 900, 90, 14},     // Bogota: high in the Andes
    {0.40f, 270, 700, 40, 15},   // Lima: desert coast under the mountains
    {0.10f, 90, 250, 70, 16},    // Sao Paulo: green hills inland
    {0.00f, 0, 60, 35, 17},      // Asuncion: the plains
    {0.45f, 180, 80, 25, 18},    // Montevideo: the river's wide mouth
    {0.35f, 90, 60, 20, 19},     // Buenos Aires: the flat pampas by the river
    {0.20f, 270, 1100, 80, 20},  // Santiago: the high Andes
    {0.05f, 0, 950, 70, 21},     // Bariloche: lakes and snowy peaks
}};

// Value noise on a lattice, smooth between points.
float hash(int x, int z, int s) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(z) * 668265263u + uint32_t(s) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffff) / 65535.f;
}
float ruido(float x, float z, int s) {
  const int x0 = int(std::floor(x)), z0 = int(std::floor(z));
  const float fx = x - float(x0), fz = z - float(z0);
  const float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
  const float a = glm::mix(hash(x0, z0, s), hash(x0 + 1, z0, s), sx);
  const float b = glm::mix(hash(x0, z0 + 1, s), hash(x0 + 1, z0 + 1, s), sx);
  return glm::mix(a, b, sz);
}
float fbm(float x, float z, int s) {
  float v = 0, amp = 0.5f, f = 1;
  for (int o = 0; o < 5; ++o, amp *= 0.5f, f *= 2) v += amp * ruido(x * f, z * f, s + o);
  return v;
}

// 0 on an airport's ground (an ellipse about its runway), rising to 1 beyond it.
float plano(float x, float z) {
  const float d = std::sqrt(x * x * 4 + z * z) / 1400;
  return std::clamp((d - 0.7f) / 0.3f, 0.f, 1.f);
}

// The way from one runway to the other is a valley: within a few hundred metres of the
// straight line the land stays under VALE_TETO, so the tower's altitude clears it; the
// peaks rise beside it.
float vale(float x, float z, float y) {
  const eng::Vec2 p{x, z}, b{DESTINO_X, DESTINO_Z};
  const float t = std::clamp(glm::dot(p, b) / glm::dot(b, b), 0.f, 1.f);
  const float d = glm::length(p - b * t);
  const float u = std::clamp((d - 350) / 650, 0.f, 1.f);
  return glm::mix(std::min(y, VALE_TETO), y, u * u * (3 - 2 * u));
}

}  // namespace

eng::Color corDoTerreno(float y) {
  if (y < SEA_LEVEL + 0.5f) return rgb(230, 215, 160);  // sand under the shallows
  if (y < SEA_LEVEL + 3) return rgb(222, 205, 150);     // beach (the airports' flat is grass)
  if (y < 120) return rgb(96, 150, 70);                 // lowland green
  if (y < 380) return rgb(70, 118, 58);                 // forest
  if (y < 650) return rgb(125, 110, 95);                // rock
  return rgb(245, 247, 250);                            // snow
}

const Relevo& relevo(int licao) { return RELEVOS.at(size_t(std::clamp(licao, 0, NUM_VOOS - 1))); }

float alturaTerreno(int licao, float x, float z) {
  const Relevo& r = relevo(licao);
  const float meio = TERRENO_CELULA * (TERRENO_PONTOS - 1) / 2;
  const float a = glm::radians(r.ladoMar);
  // Towards the sea side, -1 … 1 across the map; the coast crosses where it meets mar.
  const float rumo = (x * std::sin(a) + z * std::cos(a)) / meio;
  const float costa = 1 - 2 * r.mar;
  const float terra = std::clamp((costa - rumo) * 4, -1.f, 1.f);
  const float n = fbm(x / 900 + 50, z / 900 + 50, r.semente);
  const float picos = std::pow(std::max(0.f, fbm(x / 1500, z / 1500, r.semente + 9) - 0.35f), 1.5f);
  float y = terra > 0 ? terra * (r.colinas * n + r.montanhas * picos * 3.5f) : terra * 30;
  return vale(x, z, y) * plano(x, z) * plano(x - DESTINO_X, z - DESTINO_Z);
}

eng::render::MeshPtr constroiTerreno(int licao) {
  const int n = TERRENO_PONTOS;
  const float meio = TERRENO_CELULA * float(n - 1) / 2;
  std::vector<float> alturas(size_t(n) * size_t(n));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      alturas[size_t(j) * size_t(n) + size_t(i)] =
          alturaTerreno(licao, float(i) * TERRENO_CELULA - meio, float(j) * TERRENO_CELULA - meio);
  MeshBuilder b;
  b.heightField(n, n, TERRENO_CELULA, alturas, corDoTerreno);
  // The sea: one sheet at sea level under the whole map.
  b.color(rgb(40, 110, 170));
  b.quad({-meio, SEA_LEVEL, -meio}, {-meio, SEA_LEVEL, meio}, {meio, SEA_LEVEL, meio},
         {meio, SEA_LEVEL, -meio});
  return b.build();
}

// The runway's surfaces are flat sheets, one above the other: their sides would be a few
// centimetres tall, never seen, and each costs the rasteriser its triangles.
eng::render::MeshPtr constroiPista() {
  constexpr float comprimento = 1600, largura = 45;
  MeshBuilder b;
  auto chapa = [&](eng::Vec3 centro, float x, float z) {  // facing up
    const eng::Vec3 h{x / 2, 0, z / 2};
    b.quad(centro + eng::Vec3(-h.x, 0, -h.z), centro + eng::Vec3(-h.x, 0, h.z),
           centro + eng::Vec3(h.x, 0, h.z), centro + eng::Vec3(h.x, 0, -h.z));
  };
  b.color(rgb(70, 72, 76));
  chapa({0, 0.1f, 0}, largura, comprimento);
  b.color(rgb(110, 150, 80));
  chapa({0, 0.04f, 0}, largura + 40, comprimento + 60);
  b.color(rgb(245, 245, 245));
  for (float z = -comprimento / 2 + 120; z < comprimento / 2 - 120; z += 60)  // centre line
    chapa({0, 0.13f, z}, 1, 30);
  for (float lado : {-1.f, 1.f}) {
    chapa({lado * (largura / 2 - 1), 0.13f, 0}, 0.8f, comprimento - 10);  // edges
    const float ponta = lado * (comprimento / 2 - 30);
    for (int k = -4; k <= 4; ++k)  // threshold bars
      if (k) chapa({float(k) * 4.4f, 0.13f, ponta}, 2.4f, 40);
    chapa({-8, 0.13f, lado * (comprimento / 2 - 300)}, 6, 45);  // touchdown zone
    chapa({8, 0.13f, lado * (comprimento / 2 - 300)}, 6, 45);
  }
  return b.build();
}

eng::render::MeshPtr constroiTorre() {
  MeshBuilder b;
  b.color(rgb(225, 222, 212)).cylinder({0, 0, 0}, 4, 30, 8);
  b.color(rgb(60, 110, 150)).frustum({0, 30, 0}, 5, 7, 6, 8);  // the glass cab
  b.color(rgb(200, 200, 205)).cylinder({0, 36, 0}, 7.2f, 1, 8);
  b.color(rgb(220, 40, 40)).cylinder({0, 37, 0}, 0.3f, 6, 6);
  return b.build();
}

eng::render::MeshPtr constroiHangar() {
  MeshBuilder b;
  b.color(rgb(170, 176, 184)).box({0, 8, 0}, {60, 16, 40});
  b.color(rgb(120, 126, 134));
  b.push().transform(glm::rotate(eng::Mat4(1), glm::radians(90.f), Vec3(0, 0, 1)));
  b.cylinder({16, -30, 0}, 20, 60, 10);  // the rounded roof, along x
  b.pop();
  b.color(rgb(60, 64, 70)).box({0, 7, 20.1f}, {40, 14, 0.4f});  // the door
  return b.build();
}

namespace {

void torres(MeshBuilder& b, Color c, int n, float alto, float passo) {
  for (int i = 0; i < n; ++i) {
    const float x = float(i % 3 - 1) * passo, z = float(i / 3 - 1) * passo;
    const float h = alto * (0.6f + 0.4f * hash(i, 3, 7));
    b.color(c).box({x, h / 2, z}, {22, h, 22});
  }
}

void piramide(MeshBuilder& b) {
  for (int k = 0; k < 5; ++k)
    b.color(rgb(190, 170, 130))
        .box({0, 6.f + 12 * float(k), 0}, {120 - 22.f * k, 12, 120 - 22.f * k});
  b.color(rgb(160, 60, 50)).box({0, 66, 0}, {16, 12, 16});
}

void igreja(MeshBuilder& b, float torre) {
  b.color(rgb(235, 228, 210)).box({0, 15, 0}, {30, 30, 60});
  for (float x : {-12.f, 12.f}) {
    b.color(rgb(235, 228, 210)).box({x, torre / 2, 30}, {12, torre, 12});
    b.color(rgb(150, 70, 50)).cone({x, torre, 30}, 8, 14, 4);
  }
}

}  // namespace

eng::render::MeshPtr constroiMarco(int licao) {
  MeshBuilder b;
  switch (std::clamp(licao, 0, NUM_VOOS - 1)) {
    case 0:  // to Mexico City: the stepped pyramid
      piramide(b);
      break;
    case 1:  // to Panama City: glass towers by the bay, one twisting
      torres(b, rgb(150, 190, 215), 6, 160, 40);
      for (int k = 0; k < 10; ++k) {
        b.push().transform(glm::rotate(eng::Mat4(1), glm::radians(9.f * k), Vec3(0, 1, 0)));
        b.color(rgb(200, 220, 235)).box({0, 14.f + 28 * float(k), 0}, {24, 28, 24});
        b.pop();
      }
      break;
    case 2:  // to Bogota: the white church on the mountain top
      b.color(rgb(100, 120, 80)).cone({0, 0, 0}, 160, 160, 8);
      b.push().transform(glm::translate(eng::Mat4(1), Vec3(0, 150, 0)));
      igreja(b, 40);
      b.pop();
      break;
    case 3:  // to Lima: the cathedral with two bell towers
      igreja(b, 60);
      break;
    case 4:  // to Sao Paulo: a forest of high-rises
      torres(b, rgb(150, 150, 160), 9, 200, 45);
      break;
    case 5:  // to Asuncion: the palace with its dome
      b.color(rgb(240, 236, 226)).box({0, 14, 0}, {120, 28, 40});
      b.color(rgb(240, 236, 226)).cylinder({0, 28, 0}, 14, 12, 10);
      b.color(rgb(200, 190, 160)).sphere({0, 42, 0}, 12, 5, 10);
      break;
    case 6:  // to Montevideo: the palace tower with its spire
      b.color(rgb(215, 200, 170)).box({0, 25, 0}, {60, 50, 60});
      b.color(rgb(215, 200, 170)).box({0, 80, 0}, {24, 60, 24});
      b.color(rgb(180, 170, 150)).cone({0, 110, 0}, 12, 30, 8);
      break;
    case 7:  // to Buenos Aires: the obelisk
      b.color(rgb(245, 243, 235)).frustum({0, 0, 0}, 9, 5.5f, 67, 4);
      b.color(rgb(245, 243, 235)).cone({0, 67, 0}, 5.5f, 6, 4);
      break;
    case 8:  // to Santiago: the very tall glass tower
      b.color(rgb(110, 140, 170)).frustum({0, 0, 0}, 24, 18, 280, 12);
      b.color(rgb(200, 210, 220)).cone({0, 280, 0}, 18, 20, 12);
      torres(b, rgb(170, 170, 175), 5, 90, 60);
      break;
    default:  // to Bariloche: the lakeside chalet church, steep roofs
      b.color(rgb(200, 180, 150)).box({0, 10, 0}, {30, 20, 50});
      b.color(rgb(120, 60, 40)).cone({0, 20, 0}, 26, 22, 4);
      b.color(rgb(200, 180, 150)).box({0, 25, 28}, {10, 50, 10});
      b.color(rgb(120, 60, 40)).cone({0, 50, 28}, 8, 18, 4);
      break;
  }
  return b.build();
}

eng::render::MeshPtr constroiNuvem() {
  MeshBuilder b;
  // Puffs along x, the middle ones the biggest, a flatter grey base under them.
  const std::array<std::array<float, 4>, 6> bolas = {{
      {0, 6, 0, 16},
      {-17, 3, 3, 11},
      {16, 2, -2, 12},
      {-6, 10, -4, 10},
      {8, 9, 5, 9},
      {28, 0, 2, 7},
  }};
  for (const auto& q : bolas) b.color(rgb(250, 251, 253)).sphere({q[0], q[1], q[2]}, q[3], 5, 9);
  b.color(rgb(214, 220, 230)).box({4, -3, 0}, {56, 5, 20});
  return b.build();
}

eng::render::MeshPtr constroiArgola() {
  constexpr int segmentos = 20;
  constexpr float raio = 14, grossura = 1.6f;
  MeshBuilder b;
  // Segments round the z axis (the way through the ring), stripes of two colours.
  for (int k = 0; k < segmentos; ++k) {
    const float a = 360.f * float(k) / segmentos;
    b.push().transform(glm::rotate(eng::Mat4(1), glm::radians(a), Vec3(0, 0, 1)));
    b.color(k % 2 ? rgb(255, 196, 40) : rgb(240, 90, 40));
    b.box({0, raio, 0},
          {2 * raio * std::tan(glm::radians(180.f / segmentos)) + 0.3f, grossura, grossura});
    b.pop();
  }
  return b.build();
}

eng::render::MeshPtr constroiMarcaDeEspera() {
  MeshBuilder b;
  b.color(rgb(255, 201, 64));
  // A chevron pointing along the runway, painted just above it, and a square to stop on.
  for (float lado : {-1.f, 1.f}) {
    b.push().transform(glm::rotate(eng::Mat4(1), glm::radians(lado * 35.f), Vec3(0, 1, 0)));
    b.box({lado * 4.5f, 0.15f, 0}, {2, 0.05f, 12});
    b.pop();
  }
  b.color(rgb(255, 236, 170)).box({0, 0.14f, -10}, {10, 0.05f, 6});
  return b.build();
}

eng::render::MeshPtr constroiFlecha() {
  MeshBuilder b;
  b.color(rgb(255, 201, 64)).box({0, 0, -1}, {0.6f, 0.6f, 3});
  b.push().transform(glm::rotate(eng::Mat4(1), glm::radians(90.f), Vec3(1, 0, 0)));
  b.color(rgb(255, 140, 40)).cone({0, 0.5f, 0}, 1.2f, 2, 6);
  b.pop();
  return b.build();
}

void registraCenario(eng::Engine& engine) {
  auto& lib = eng::render::MeshLibrary::of(engine);
  if (lib.has("Pista")) return;
  lib.addMaker("Pista", constroiPista);
  lib.addMaker("Torre", constroiTorre);
  lib.addMaker("Hangar", constroiHangar);
  lib.addMaker("Nuvem", constroiNuvem);
  lib.addMaker("Argola", constroiArgola);
  lib.addMaker("MarcaEspera", constroiMarcaDeEspera);
  lib.addMaker("Flecha", constroiFlecha);
  for (int l = 0; l < NUM_VOOS; ++l) {
    lib.addMaker("Terreno" + std::to_string(l), [l] { return constroiTerreno(l); });
    lib.addMaker("Marco" + std::to_string(l), [l] { return constroiMarco(l); });
  }
}

}  // namespace lumira
