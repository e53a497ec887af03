#pragma once
// The lightning bolts of the storm ("Raio1", "Raio2"): jagged white-blue strokes from
// 200 m above their origin down to 250 m below it, each with side branches, built in
// code and registered in the MeshLibrary. Drawn unlit and through the fog.
#include "core/engine.h"
#include "render/mesh.h"

namespace lumira {

inline constexpr int NUM_RAIOS = 2;

// Bolt k (0 or 1); the same k always gives the same shape.
eng::render::MeshPtr constroiRaio(int k);
void registraRaios(eng::Engine& engine);

}  // namespace lumira
