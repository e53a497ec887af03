#pragma once
// Component registration of the flights, called at boot, and the airplane meshes the
// chooser and the flight scenes name.
#include "core/engine.h"

namespace lumira {

void registerFlightComponents();
void registerFlightMeshes(eng::Engine& engine);

}  // namespace lumira
