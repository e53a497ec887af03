/*
 * Turns a table of ten airplane descriptions into meshes. Each part function reads the same table
 * row and scales its solids from it, so a changed length, radius or chord moves everything that
 * hangs on it. One MeshBuilder passes through fuselage, wings, tail and engines in turn, and its
 * current colour carries over from call to call, so a part sets its colour before drawing. The
 * landing gear is a separate mesh, whose leg length comes from alturaRodas.
 */
#include "flight/modelos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/mesh_library.h"

namespace lumira {

namespace {

using eng::Color;
using eng::Mat4;
using eng::Vec3;
using eng::render::MeshBuilder;

Color rgb(int r, int g, int b) { return Color::rgba8(r, g, b); }

// The position in the table is the airplane's number and becomes part of its mesh name, so
// reordering rows swaps airplanes. Values are matched to the fields of ModeloAviao by order alone.
const std::array<ModeloAviao, 10> MODELOS = {{
    {"Sparrow", rgb(245, 196, 40), rgb(245, 196, 40), rgb(40, 60, 140), 7, 0.6f, 10, 1.4f, 0, 1,
     false, 0, false, false},
    {"Red Biplane", rgb(200, 30, 35), rgb(235, 225, 200), rgb(40, 40, 40), 6.5f, 0.6f, 8, 1.3f, 0,
     -1, true, 0, false, false},
    {"Seagull", rgb(240, 244, 248), rgb(240, 244, 248), rgb(30, 110, 200), 9, 0.7f, 13, 1.6f, 0, 1,
     false, 2, true, false},
    {"Toucan", rgb(30, 30, 36), rgb(30, 30, 36), rgb(250, 130, 20), 8, 0.65f, 10, 1.5f, 6, -1,
     false, 0, false, false},
    {"Albatross", rgb(120, 140, 110), rgb(150, 165, 140), rgb(230, 230, 230), 13, 1.0f, 18, 2.2f, 0,
     1, false, 2, false, false},
    {"Condor", rgb(245, 245, 250), rgb(190, 195, 205), rgb(20, 80, 170), 18, 1.3f, 20, 2.6f, 25, -1,
     false, 2, false, false},
    {"Falcon", rgb(130, 140, 150), rgb(110, 120, 130), rgb(200, 40, 40), 11, 0.8f, 8, 3.0f, 35,
     -0.3f, false, 0, false, false},
    {"Hummingbird", rgb(40, 170, 90), rgb(240, 240, 240), rgb(250, 220, 60), 6, 0.55f, 8, 1.2f, 0,
     -1, false, 0, false, false},
    {"Jumbo", rgb(250, 250, 252), rgb(200, 205, 215), rgb(200, 30, 60), 24, 2.0f, 28, 3.6f, 30, -1,
     false, 4, false, false},
    {"Lightning", rgb(205, 210, 220), rgb(205, 210, 220), rgb(220, 40, 40), 14, 0.8f, 9, 8, 0,
     -0.2f, false, 0, false, true},
}};

constexpr float PI = 3.14159265f;
Mat4 rot(float graus, Vec3 eixo) { return glm::rotate(Mat4(1), graus * PI / 180, eixo); }
Mat4 mov(Vec3 v) { return glm::translate(Mat4(1), v); }

// A solid along +z from z0 to z0 + h: fuselages, engines, noses.
void aoLongo(MeshBuilder& b, float z0, float rTras, float rFrente, float h, Vec3 em = {}) {
  // The quarter turn about x carries the builder's +y, along which the frustum grows, onto +z. The
  // shift is applied after the turn, so em stays in the airplane's own axes.
  b.push().transform(mov(em) * rot(90, {1, 0, 0}));
  b.frustum({0, z0, 0}, rTras, rFrente, h, 10);
  b.pop();
}

void fuselagem(MeshBuilder& b, const ModeloAviao& m) {
  const float L = m.comprimento, r = m.raio;
  b.color(m.corpo);
  // The three pieces meet at radius r and together span exactly L around the origin: tail -0.5L to
  // -0.1L, cabin -0.1L to 0.35L, nose 0.35L to 0.5L.
  aoLongo(b, -L * 0.1f, r, r, L * 0.45f);          // cabin
  aoLongo(b, -L * 0.5f, r * 0.35f, r, L * 0.4f);   // tapering tail cone
  aoLongo(b, L * 0.35f, r, r * 0.45f, L * 0.15f);  // nose
  b.color(rgb(60, 90, 120));                       // windscreen
  b.box({0, r * 0.55f, L * 0.33f}, {r * 1.2f, r * 0.5f, r * 0.6f});
  b.color(m.detalhe);  // a stripe along the side
  // At 2.06 r the box is just wider than the body's 2 r, so it shows 0.03 r on each side instead
  // of vanishing inside.
  b.box({0, 0, 0}, {r * 2.06f, r * 0.25f, L * 0.6f});
}

void asaReta(MeshBuilder& b, const ModeloAviao& m, float y, float z) {
  const float espessura = m.corda * 0.12f;
  for (float lado : {-1.f, 1.f}) {
    // The angle changes sign with the side, so both tips sweep back. With a span of 18 and 25
    // degrees, each tip ends about 3.8 m behind the root.
    b.push().transform(mov({0, y, z}) * rot(lado * m.enflechamento, {0, 1, 0}));
    b.box({lado * m.envergadura / 4, 0, 0}, {m.envergadura / 2, espessura, m.corda});
    // The coloured tip ends flush with the wing but is slightly thicker and longer in chord, so
    // its faces don't coincide with the wing's and flicker.
    b.color(m.detalhe).box({lado * (m.envergadura / 2 - 0.4f), 0, 0},
                           {0.8f, espessura * 1.1f, m.corda * 1.01f});
    b.color(m.asa);
    b.pop();
  }
}

void asaDelta(MeshBuilder& b, const ModeloAviao& m) {
  // The triangle lies in xz; extrude works in xy, so turn it down flat.
  const float s = m.envergadura / 2, c = m.corda;
  b.push().transform(mov({0, -m.raio * 0.1f, 0}) * rot(90, {1, 0, 0}));
  b.extrude({{0, c * 0.6f}, {-s, -c * 0.4f}, {s, -c * 0.4f}}, 0.2f);
  b.pop();
}

void asas(MeshBuilder& b, const ModeloAviao& m) {
  b.color(m.asa);
  if (m.delta) return asaDelta(b, m);
  const float z = m.comprimento * 0.08f;
  // A height of 1 or -1 puts the wing at 0.9 r, just inside the hull, so no gap shows at the root.
  asaReta(b, m, m.alturaAsa * m.raio * 0.9f, z);
  if (!m.biplano) return;
  asaReta(b, m, m.raio * 2.2f, z + 0.3f);
  b.color(m.detalhe);  // struts between the wings
  for (float x : {-m.envergadura * 0.35f, m.envergadura * 0.35f})
    b.box({x, m.raio * 0.6f, z}, {0.1f, m.raio * 3.2f, 0.1f});
}

void cauda(MeshBuilder& b, const ModeloAviao& m) {
  const float L = m.comprimento, r = m.raio;
  const float z = -L * 0.45f, altura = std::max(1.0f, r * 2.2f);
  b.color(m.detalhe);
  b.box({0, r * 0.3f + altura / 2, z}, {0.15f, altura, m.corda * 0.7f});
  if (m.delta) return;
  b.color(m.asa);
  // The T tail sets the tailplane exactly at the top of the fin, which starts at 0.3 r.
  const float y = m.caudaEmT ? r * 0.3f + altura : r * 0.3f;
  b.box({0, y, z}, {m.envergadura * 0.35f, 0.12f, m.corda * 0.55f});
}

void motores(MeshBuilder& b, const ModeloAviao& m) {
  const float L = m.comprimento, r = m.raio;
  if (m.motores == 0) {
    b.color(rgb(40, 40, 40));  // the propeller, two blades across
    b.box({0, 0, L * 0.5f + 0.05f}, {r * 3.4f, 0.18f, 0.08f});
    b.box({0, 0, L * 0.5f + 0.05f}, {0.18f, r * 3.4f, 0.08f});
    return;
  }
  const float y = m.alturaAsa * r * 0.9f - m.corda * 0.25f;
  for (int k = 0; k < m.motores; ++k) {
    // Even k goes left and odd k right, the first pair at 0.22 of the span and the second at 0.38.
    // For a span of 28 that is 6.16 m and 10.64 m from the centre.
    const float x = (k % 2 ? 1.f : -1.f) * m.envergadura * (k < 2 ? 0.22f : 0.38f);
    // The tangent term moves the engine back with the swept wing; without it, outer engines would
    // sit ahead of their wing.
    const float z = L * 0.08f + m.corda * 0.3f - std::abs(x) * std::tan(m.enflechamento * PI / 180);
    b.color(m.detalhe);
    aoLongo(b, -m.corda * 0.5f, r * 0.3f, r * 0.35f, m.corda * 1.1f, {x, y, z});
  }
}

}  // namespace

// at() throws std::out_of_range for a bad index, and a negative one becomes a huge size_t and
// throws too.
const ModeloAviao& modeloAviao(int i) { return MODELOS.at(size_t(i)); }

// For a low wing the engine's underside is at 1.25 r + 0.25 chord, which leaves 0.6 m to the
// ground. The Jumbo's wheels reach 4.0 m down and its engines 3.4 m.
float alturaRodas(int i) {
  const ModeloAviao& m = modeloAviao(i);
  // Clear of the engines that hang under the wings.
  return m.motores ? m.raio * 1.25f + m.corda * 0.25f + 0.6f : m.raio + 0.9f;
}

eng::render::MeshPtr constroiAviao(int i) {
  const ModeloAviao& m = modeloAviao(i);
  MeshBuilder b;
  fuselagem(b, m);
  asas(b, m);
  cauda(b, m);
  motores(b, m);
  return b.build();
}

eng::render::MeshPtr constroiTrem(int i) {
  const ModeloAviao& m = modeloAviao(i);
  const float r = m.raio, chao = -alturaRodas(i), roda = 0.3f;
  MeshBuilder b;
  auto perna = [&](float x, float z) {
    // The leg ends half a wheel radius above the ground, hidden inside the wheel. With r = 0.6 and
    // the ground at -1.5 it runs from -0.15 to -1.35.
    b.color(rgb(90, 90, 95))
        .box({x, (chao + roda - r * 0.5f) / 2, z}, {0.1f, -chao - r * 0.5f, 0.1f});
    b.color(rgb(25, 25, 25)).push().transform(mov({x, chao + roda, z}) * rot(90, {0, 0, 1}));
    b.cylinder({0, -0.12f, 0}, roda, 0.24f, 8);
    b.pop();
  };
  perna(-r * 1.2f, m.comprimento * 0.02f);
  perna(r * 1.2f, m.comprimento * 0.02f);
  perna(0, m.comprimento * 0.36f);
  return b.build();
}

void registraModelosAviao(eng::Engine& engine) {
  auto& lib = eng::render::MeshLibrary::of(engine);
  for (int i = 0; i < int(MODELOS.size()); ++i) {
    const std::string n = "Aviao" + std::to_string(i);
    if (lib.has(n)) continue;
    // i is captured by value because the maker can run long after this loop has ended.
    lib.addMaker(n, [i] { return constroiAviao(i); });
    lib.addMaker(n + "_Trem", [i] { return constroiTrem(i); });
  }
}

}  // namespace lumira
