/*
 * Builds lightning bolts from thin boxes laid end to end along jagged lines: a trunk first, then
 * thinner branches starting from its points. The random generator is seeded from k alone, so a
 * given bolt keeps its shape whenever it is rebuilt.
 */
#include "flight/raios.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

#include "render/mesh_library.h"

namespace lumira {

namespace {

using eng::Vec3;
using eng::render::MeshBuilder;

constexpr float TOPO = 200, BASE = -250;
constexpr int PASSOS = 18;

// One stroke of thickness w from a to b.
void traco(MeshBuilder& b, Vec3 a, Vec3 c, float w) {
  const Vec3 d = c - a;
  const float len = glm::length(d);
  // Skipping tiny strokes avoids a division by zero just below.
  if (len < 1e-3f) return;
  const Vec3 dir = d / len, y(0, 1, 0);
  const Vec3 eixo = glm::cross(y, dir);
  const float ang = std::acos(std::clamp(glm::dot(y, dir), -1.f, 1.f));
  eng::Mat4 m = glm::translate(eng::Mat4(1), (a + c) * 0.5f);
  // The box is built along y and turned onto the stroke. For a vertical stroke the cross product
  // vanishes and can't be normalized, but the box already fits.
  if (glm::length(eixo) > 1e-5f) m = glm::rotate(m, ang, glm::normalize(eixo));
  b.push().transform(m).box({0, 0, 0}, {w, len, w}).pop();
}

// A jagged line from a going down by `queda`, drifting sideways at random.
std::vector<Vec3> zigue(std::mt19937& g, Vec3 a, float queda, int passos, float desvio) {
  std::uniform_real_distribution<float> lado(-desvio, desvio);
  std::vector<Vec3> pts{a};
  // Offsets are measured from the start point, not the previous one, so the line never strays
  // further than desvio.
  for (int i = 1; i <= passos; ++i)
    pts.push_back(a + Vec3(lado(g), -queda * float(i) / float(passos), lado(g) * 0.5f));
  return pts;
}

}  // namespace

eng::render::MeshPtr constroiRaio(int k) {
  std::mt19937 g(unsigned(1234 + 77 * k));
  MeshBuilder b;
  b.color(eng::Color{0.92f, 0.95f, 1.f, 1});
  const std::vector<Vec3> tronco = zigue(g, {0, TOPO, 0}, TOPO - BASE, PASSOS, 14);
  for (size_t i = 1; i < tronco.size(); ++i) traco(b, tronco[i - 1], tronco[i], 1.6f);
  // Branches off the upper half of the trunk.
  std::uniform_int_distribution<int> onde(2, PASSOS / 2);
  // Start indices 2 to 9 on a trunk falling 25 per step give heights from 150 down to -25.
  for (int r = 0; r < 3 + k; ++r) {
    const Vec3 inicio = tronco[size_t(onde(g))];
    std::vector<Vec3> ramo = zigue(g, inicio, 70, 5, 22);
    for (size_t i = 1; i < ramo.size(); ++i) traco(b, ramo[i - 1], ramo[i], 0.8f);
  }
  return b.build();
}

void registraRaios(eng::Engine& engine) {
  auto& lib = eng::render::MeshLibrary::of(engine);
  for (int k = 0; k < NUM_RAIOS; ++k) {
    const std::string nome = "Raio" + std::to_string(k + 1);
    if (!lib.has(nome)) lib.addMaker(nome, [k] { return constroiRaio(k); });
  }
}

}  // namespace lumira
