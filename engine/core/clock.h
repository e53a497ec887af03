#pragma once
#include <cstdint>

namespace eng {

// Engine time. Game time is scaled by timeScale (0 stops it); real time is not.
struct Clock {
  double time = 0;       // scaled game seconds since start
  double realTime = 0;   // unscaled seconds since start
  float dt = 0;          // scaled length of the current frame
  float unscaledDt = 0;  // real length of the current frame
  float timeScale = 1;
  uint64_t frame = 0;  // number of the current frame, 1 on the first

  void advance(float realDt) {
    unscaledDt = realDt;
    dt = realDt * timeScale;
    time += dt;
    realTime += realDt;
    ++frame;
  }
};

}  // namespace eng
