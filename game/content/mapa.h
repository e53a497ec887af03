#pragma once
// Where a place on the globe lands on the map picture of the Americas ("mapa-americas").
// A Miller projection with the latitudes LAT_TOPO..LAT_BASE filling the picture's height
// and LON_CENTRO in the middle, in units of the 1280x720 reference canvas, origin at the
// picture's top-left, y down. The asset builder draws the picture with the same
// constants (tools/asset-builder/lumira_assets/projection.py).
#include "content/cidades.h"

namespace lumira::mapa {

inline constexpr double LARGURA = 1280.0;
inline constexpr double ALTURA = 720.0;
inline constexpr double LAT_TOPO = 34.0;
inline constexpr double LAT_BASE = -57.0;
inline constexpr double LON_CENTRO = -77.0;

struct Ponto {
  double x;
  double y;
};

Ponto projeta(Coordenada c);
// A lesson's city on the picture.
inline Ponto cidade(int licao) { return projeta(COORDENADAS_CIDADES[size_t(licao)]); }

}  // namespace lumira::mapa
