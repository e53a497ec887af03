#pragma once
// Physics works in metres; the UI in pixels of the 1280x720 reference layout (canvas
// units, y up). One constant maps them: 100 pixels are one metre, so a 200-pixel word
// piece is a 2 m box, the size Box2D simulates best (0.1 to 10 m), and the screen is
// 12.8 x 7.2 m. Box2D moves a body at most 2 m per step, 120 m/s at 60 Hz: 12,000 pixels
// a second, far beyond anything that falls across a 720-pixel screen.
#include "core/math.h"

namespace eng::physics2d {

inline constexpr float kPixelsPerMetre = 100.f;

inline Vec2 toMetres(Vec2 pixels) { return pixels / kPixelsPerMetre; }
inline Vec2 toPixels(Vec2 metres) { return metres * kPixelsPerMetre; }

// Earth's gravity, downward on the screen.
inline const Vec2 kEarthGravity{0.f, -9.81f};

}  // namespace eng::physics2d
