#pragma once
// Sky and fog of a 3D scene, one component each (the first active one counts; without
// one there is a clear sky and no fog). A weather variant switches the look at run
// time: setLook(SkyLook::Storm), flash() for a lightning strike.
//
//   {"type": "Sky", "look": "sunset"}
//   {"type": "Sky", "look": "custom", "zenith": [...], "horizon": [...], "ground": [...]}
//   {"type": "Fog", "mode": "linear", "start": 200, "end": 1500, "color": [...]}
//   {"type": "Fog", "mode": "exponential", "density": 0.002}
//
// Looks: "clear" (blue, sun), "rain" (grey, low cloud), "storm" (dark, heavy cloud,
// flashes), "fog" (pale, no sun), "sunset" (orange horizon, low warm sun). `matchFog`
// tints the fog with the look's horizon so distant hills melt into the sky.
#include <string>

#include "core/component.h"
#include "render/world.h"

namespace eng::render {

class Sky : public Component {
 public:
  std::string look = "clear";            // clear, rain, storm, fog, sunset, custom
  Color zenith{0.25f, 0.47f, 0.85f, 1};  // custom only
  Color horizon{0.72f, 0.84f, 0.95f, 1};
  Color ground{0.45f, 0.50f, 0.55f, 1};
  bool matchFog = true;

  void reflect(Reflector& r) override;

  void setLook(SkyLook l);
  void setLookName(const std::string& name);
  SkyLook lookValue() const;
  // Lightning: the sky brightens at once and fades over `seconds`.
  void flash(float seconds = 0.35f);
  SkyState state() const;

 protected:
  void update(float dt) override;

 private:
  float flash_ = 0, flashLength_ = 0.35f;
};

class Fog : public Component {
 public:
  std::string mode = "linear";  // none, linear, exponential
  Color color{0.72f, 0.84f, 0.95f, 1};
  float start = 50;
  float end = 500;
  float density = 0.004f;

  void reflect(Reflector& r) override;
  FogState state() const;
};

// "clear" → SkyLook::Clear ...; unknown names give Clear and false.
bool parseSkyLook(const std::string& name, SkyLook& out);
bool parseFogMode(const std::string& name, FogMode& out);

}  // namespace eng::render
