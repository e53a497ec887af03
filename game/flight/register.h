#pragma once
// Component registration of the flights, called at boot, and the airplane meshes the
// chooser and the flight scenes name.
#include "core/engine.h"

namespace lumira {

void registerFlightComponents();
void registerFlightMeshes(eng::Engine& engine);
// The flights' shared flags and control axes back to their start values.
void resetFlightStatics();

}  // namespace lumira
