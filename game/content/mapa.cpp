/*
 * Projects degrees to picture units with one scale for both axes, so shapes keep their
 * proportions.
 */
#include "content/mapa.h"

#include <cmath>
#include <numbers>

namespace lumira::mapa {

namespace {
double radianos(double graus) { return graus * std::numbers::pi / 180.0; }
double millerY(double lat) {
  return 1.25 * std::log(std::tan(std::numbers::pi / 4 + 0.4 * radianos(lat)));
}
}  // namespace

Ponto projeta(Coordenada c) {
  // About 414 units per radian: 720 / (0.617 + 1.120).
  const double escala = ALTURA / (millerY(LAT_TOPO) - millerY(LAT_BASE));
  return {LARGURA / 2 + escala * radianos(c.lon - LON_CENTRO),
          escala * (millerY(LAT_TOPO) - millerY(c.lat))};
}

}  // namespace lumira::mapa
