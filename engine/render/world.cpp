/*
 * Turns a sky look into concrete colours and amounts, and empties a frame so that it can be filled
 * again.
 */
#include "render/world.h"

namespace eng::render {

// `custom` counts only for the Custom look. The presets leave flash at 0 and, apart from Sunset,
// sunColor at its default.
SkyState skyFor(SkyLook look, SkyState custom) {
  SkyState s;
  s.look = look;
  auto rgb = [](int r, int g, int b) { return Color::rgba8(r, g, b); };
  switch (look) {
    case SkyLook::Clear:
      s.zenith = rgb(58, 118, 214);
      s.horizon = rgb(186, 216, 240);
      s.ground = rgb(120, 140, 150);
      s.sunSize = 0.035f;
      s.cloudiness = 0.15f;
      break;
    case SkyLook::Rain:
      s.zenith = rgb(88, 98, 112);
      s.horizon = rgb(150, 158, 166);
      s.ground = rgb(96, 102, 108);
      s.sunSize = 0;
      s.cloudiness = 0.8f;
      break;
    case SkyLook::Storm:
      s.zenith = rgb(34, 38, 52);
      s.horizon = rgb(86, 90, 104);
      s.ground = rgb(50, 54, 62);
      s.sunSize = 0;
      s.cloudiness = 1;
      break;
    case SkyLook::Fog:
      s.zenith = rgb(170, 178, 186);
      s.horizon = rgb(206, 210, 214);
      s.ground = rgb(180, 184, 188);
      s.sunSize = 0;
      s.cloudiness = 0;
      break;
    case SkyLook::Sunset:
      s.zenith = rgb(52, 62, 128);
      s.horizon = rgb(250, 150, 80);
      s.ground = rgb(110, 80, 80);
      s.sunSize = 0.06f;
      s.sunColor = rgb(255, 210, 140);
      s.cloudiness = 0.3f;
      break;
    case SkyLook::Custom:
      s = custom;
      // The state passed in may carry another look, so it is set again after the copy.
      s.look = SkyLook::Custom;
      break;
  }
  return s;
}

// Camera, sky, fog and light keep their last values, so they mean something only while active is
// true.
void WorldFrame::clear() {
  active = false;
  meshes.clear();
  lines.clear();
  particles.clear();
  culled = 0;
  culledSources.clear();
}

}  // namespace eng::render
