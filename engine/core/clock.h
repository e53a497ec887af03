#pragma once
#include <cstdint>

namespace eng {

// Engine time. Game time is scaled by timeScale (0 stops it); real time is not.
//
// Fixed steps: game time is also cut into steps of fixedDt (60 Hz) for physics. Each
// frame runs as many steps as the game time it adds holds (none when time stands still,
// at most maxFixedSteps after a long frame, the rest dropped), so under a stepped clock
// the steps, and what physics makes of them, repeat exactly.
struct Clock {
  static constexpr float fixedDt = 1.f / 60.f;
  static constexpr int maxFixedSteps = 15;  // a quarter of a second

  double time = 0;       // scaled game seconds since start
  double realTime = 0;   // unscaled seconds since start
  float dt = 0;          // scaled length of the current frame
  float unscaledDt = 0;  // real length of the current frame
  float timeScale = 1;
  uint64_t frame = 0;      // number of the current frame, 1 on the first
  uint64_t fixedStep = 0;  // fixed steps run since start
  double fixedTime = 0;    // game seconds covered by those steps

  void advance(float realDt) {
    unscaledDt = realDt;
    dt = realDt * timeScale;
    time += dt;
    realTime += realDt;
    ++frame;
  }
};

}  // namespace eng
