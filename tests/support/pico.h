#pragma once
// The highest point of a lesson's terrain within 3 km of the take-off runway, taken on
// the terrain's own grid points, where its mesh (and so its collider) passes exactly:
// between them the mesh cuts under a sharp peak.
#include <cmath>

#include "flight/cenario.h"

namespace lumira::test {

inline eng::Vec3 picoDoTerreno(int licao) {
  const float meio = TERRENO_CELULA * float(TERRENO_PONTOS - 1) / 2;
  eng::Vec3 pico{0, -1e9f, 0};
  for (int i = 0; i < TERRENO_PONTOS; ++i)
    for (int j = 0; j < TERRENO_PONTOS; ++j) {
      const float x = float(i) * TERRENO_CELULA - meio, z = float(j) * TERRENO_CELULA - meio;
      if (std::abs(x) > 3000 || std::abs(z) > 3000) continue;
      if (const float y = alturaTerreno(licao, x, z); y > pico.y) pico = {x, y, z};
    }
  return pico;
}

}  // namespace lumira::test
