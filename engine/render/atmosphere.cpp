/*
 * Holds the settings of the sky, fog, directional light and 3D line components, and turns the
 * sky's and fog's into the plain state structs handed out by state(). Looks and modes are stored
 * as text, so they are parsed again on each read and a misspelt name falls back to a default. A
 * lightning flash is the one value here that changes with time.
 */
#include "render/atmosphere.h"

#include <algorithm>

#include "render/light3d.h"
#include "render/line3d.h"

namespace eng::render {

bool parseSkyLook(const std::string& n, SkyLook& out) {
  static const std::pair<const char*, SkyLook> kLooks[] = {
      {"clear", SkyLook::Clear}, {"rain", SkyLook::Rain},     {"storm", SkyLook::Storm},
      {"fog", SkyLook::Fog},     {"sunset", SkyLook::Sunset}, {"custom", SkyLook::Custom}};
  for (auto& [name, look] : kLooks)
    if (n == name) {
      out = look;
      return true;
    }
  out = SkyLook::Clear;
  return false;
}

bool parseFogMode(const std::string& n, FogMode& out) {
  if (n == "none")
    out = FogMode::None;
  else if (n == "linear")
    out = FogMode::Linear;
  else if (n == "exponential")
    out = FogMode::Exponential;
  else {
    out = FogMode::None;
    return false;
  }
  return true;
}

void Sky::reflect(Reflector& r) {
  field(r, "look", look);
  field(r, "zenith", zenith);
  field(r, "horizon", horizon);
  field(r, "ground", ground);
  field(r, "matchFog", matchFog);
}

void Sky::setLook(SkyLook l) {
  // Indexed by the enum's value, so the order has to follow SkyLook's.
  static const char* kNames[] = {"clear", "rain", "storm", "fog", "sunset", "custom"};
  look = kNames[static_cast<int>(l)];
}

void Sky::setLookName(const std::string& name) { look = name; }

SkyLook Sky::lookValue() const {
  // Needs no initial value: parseSkyLook writes its result even for an unknown name.
  SkyLook l;
  parseSkyLook(look, l);
  return l;
}

void Sky::flash(float seconds) {
  flash_ = 1;
  // The floor keeps update from dividing by zero.
  flashLength_ = std::max(seconds, 0.01f);
}

// Fades linearly from 1 to 0: with a length of 0.35, a step of 0.07 takes off 0.2.
void Sky::update(float dt) { flash_ = std::max(0.f, flash_ - dt / flashLength_); }

SkyState Sky::state() const {
  SkyState custom;
  custom.zenith = zenith;
  custom.horizon = horizon;
  custom.ground = ground;
  SkyState s = skyFor(lookValue(), custom);
  s.flash = flash_;
  return s;
}

void Fog::reflect(Reflector& r) {
  field(r, "mode", mode);
  field(r, "color", color);
  field(r, "start", start);
  field(r, "end", end);
  field(r, "density", density);
}

FogState Fog::state() const {
  FogState s;
  parseFogMode(mode, s.mode);
  s.color = color;
  s.start = start;
  // Keeps the end beyond the start: start 50 with end 20 gives 50.01.
  s.end = std::max(end, start + 0.01f);
  s.density = density;
  return s;
}

void DirectionalLight::reflect(Reflector& r) {
  field(r, "color", color);
  field(r, "intensity", intensity);
  field(r, "ambient", ambient);
}

void Line3D::reflect(Reflector& r) {
  field(r, "points", points);
  field(r, "width", width);
  field(r, "color", color);
  field(r, "additive", additive);
  field(r, "worldSpace", worldSpace);
}

}  // namespace eng::render
