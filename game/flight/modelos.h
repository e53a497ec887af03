#pragma once
// The ten airplanes, built in code from a few solids each (fuselage, wings, tail,
// engines, colours) and registered in the MeshLibrary under "Aviao0" … "Aviao9", with
// their landing gear apart as "Aviao0_Trem" … so the gear can hide in flight. Built on
// first use.
//
// Frame: nose along +z, y up, the origin at the middle of the fuselage; the wheels
// touch the ground at y = -alturaRodas(i). Lengths in metres.
#include <string>

#include "core/engine.h"
#include "render/mesh.h"

namespace lumira {

struct ModeloAviao {
  const char* nome;
  eng::Color corpo, asa, detalhe;
  float comprimento, raio;                  // fuselage
  float envergadura, corda, enflechamento;  // wing span, chord, sweep in degrees
  float alturaAsa;  // wing height relative to the fuselage's radius: 1 high, -1 low
  bool biplano;
  int motores;  // 0: a propeller in the nose; 2 or 4: engines under the wings
  bool caudaEmT;
  bool delta;  // one triangular wing instead of straight or swept ones
};

const ModeloAviao& modeloAviao(int i);
eng::render::MeshPtr constroiAviao(int i);
eng::render::MeshPtr constroiTrem(int i);
float alturaRodas(int i);
// Adds the makers of every airplane mesh to the engine's MeshLibrary.
void registraModelosAviao(eng::Engine& engine);

}  // namespace lumira
