/*
 * Accumulates a z angle; fmod keeps it within ±360, sign preserved.
 */
#include "players/gira.h"

#include <cmath>

namespace lumira {

void Gira::update(float dt) {
  angulo_ = std::fmod(angulo_ + grausPorSegundo * dt, 360.f);
  object().setLocalEuler({0, 0, angulo_});
}

}  // namespace lumira
