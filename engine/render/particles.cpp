/*
 * Simulates particles on the CPU and turns the living ones into draw data. At start the preset
 * fills in the fields first, then the burst spawns with the resulting values. Each update moves
 * and ages the particles, removes the expired ones and then spawns what the rate owes. fill()
 * changes no particle: it works out size and colour from age, so edits to those fields also show
 * on particles already alive.
 */
#include "render/particles.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"

namespace eng::render {
namespace {

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEmitter::reflect(Reflector& r) {
  field(r, "preset", preset);
  field(r, "rate", rate);
  field(r, "burst", burst);
  field(r, "lifetime", lifetime);
  field(r, "speed", speed);
  field(r, "spread", spread);
  field(r, "gravity", gravity);
  field(r, "area", area);
  field(r, "startSize", startSize);
  field(r, "endSize", endSize);
  field(r, "startColor", startColor);
  field(r, "endColor", endColor);
  field(r, "blend", blend);
  field(r, "stretch", stretch);
  field(r, "worldSpace", worldSpace);
  field(r, "emitting", emitting);
  field(r, "maxParticles", maxParticles);
}

// A preset sets the fields the scene left at their defaults (the scene file's own
// values were read before start, so they win only where they differ from the defaults).
void ParticleEmitter::applyPreset() {
  if (presetApplied_) return;
  presetApplied_ = true;
  // A fresh emitter supplies the defaults to compare with, so they are written down only in the
  // class. A scene value equal to its default cannot be told from an unset one: with "exhaust", an
  // explicit rate of 20 still becomes 40.
  const ParticleEmitter d;
  auto set = [](auto& fieldRef, const auto& defaultValue, auto presetValue) {
    if (fieldRef == defaultValue) fieldRef = presetValue;
  };
  auto setColor = [](Color& c, Color def, Color v) {
    if (c == def) c = v;
  };
  if (preset == "exhaust") {
    set(rate, d.rate, 40.f);
    set(lifetime, d.lifetime, 1.2f);
    set(speed, d.speed, -6.f);
    set(startSize, d.startSize, 0.4f);
    set(endSize, d.endSize, 2.2f);
    setColor(startColor, d.startColor, {0.85f, 0.85f, 0.85f, 0.55f});
    setColor(endColor, d.endColor, {0.55f, 0.55f, 0.6f, 0});
  } else if (preset == "rain") {
    set(rate, d.rate, 900.f);
    set(lifetime, d.lifetime, 1.0f);
    set(speed, d.speed, 0.f);
    set(spread, d.spread, Vec3(0.3f, 0, 0.3f));
    set(gravity, d.gravity, Vec3(0, -30, 0));
    set(area, d.area, Vec3(120, 0, 120));
    set(startSize, d.startSize, 0.06f);
    set(endSize, d.endSize, 0.06f);
    setColor(startColor, d.startColor, {0.75f, 0.8f, 0.9f, 0.55f});
    setColor(endColor, d.endColor, {0.75f, 0.8f, 0.9f, 0.55f});
    set(stretch, d.stretch, 0.04f);
    set(worldSpace, d.worldSpace, false);
    set(maxParticles, d.maxParticles, 1500);
  } else if (preset == "sparks") {
    set(rate, d.rate, 0.f);
    set(burst, d.burst, 40);
    set(lifetime, d.lifetime, 0.7f);
    set(speed, d.speed, 0.f);
    set(spread, d.spread, Vec3(8, 8, 8));
    set(gravity, d.gravity, Vec3(0, -9.81f, 0));
    set(startSize, d.startSize, 0.25f);
    set(endSize, d.endSize, 0.05f);
    setColor(startColor, d.startColor, {1, 0.85f, 0.4f, 1});
    setColor(endColor, d.endColor, {1, 0.3f, 0.05f, 0});
    set(blend, d.blend, std::string("additive"));
    set(stretch, d.stretch, 0.03f);
  }
}

void ParticleEmitter::onStart() {
  applyPreset();
  lastOrigin_ = object().position();
  if (burst > 0) spawn(burst);
}

void ParticleEmitter::burstNow(int count) { spawn(count); }

void ParticleEmitter::spawn(int count) {
  Random& rnd = engine().random();
  const GameObject& o = object();
  // Without worldSpace, positions are stored relative to the object and fill() adds its current
  // position back.
  const Vec3 origin = worldSpace ? o.position() : Vec3(0);
  const Quat rot = o.rotation();
  // Once maxParticles are alive the rest of the request is dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(alive_.size()) < maxParticles; ++i) {
    // Half the area to each side: an area of 120 puts particles between -60 and 60 on that axis.
    const Vec3 offset{rnd.range(-0.5f, 0.5f) * area.x, rnd.range(-0.5f, 0.5f) * area.y,
                      rnd.range(-0.5f, 0.5f) * area.z};
    const Vec3 jitter{rnd.range(-spread.x, spread.x), rnd.range(-spread.y, spread.y),
                      rnd.range(-spread.z, spread.z)};
    Live p;
    // Only world-space offsets turn with the object; otherwise the box stays lined up with the
    // world axes.
    p.position = origin + (worldSpace ? rot * offset : offset);
    // Speed follows the object's local +Z, while the random part is added unrotated, along world
    // axes.
    p.velocity = rot * Vec3(0, 0, speed) + jitter;
    p.age = 0;
    // A spread of 20% either way keeps a burst from vanishing all at once: a lifetime of 1.5 gives
    // 1.2 to 1.8 seconds.
    p.life = lifetime * rnd.range(0.8f, 1.2f);
    alive_.push_back(p);
  }
}

void ParticleEmitter::update(float dt) {
  if (dt <= 0) return;
  for (Live& p : alive_) {
    p.age += dt;
    // Velocity changes before position, so this step's gravity already counts in the move.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(alive_, [](const Live& p) { return p.age >= p.life; });
  // Comes after the ageing, so particles already in flight still finish when emission is switched
  // off.
  if (!emitting || rate <= 0) return;
  // The fraction carries over between frames. At rate 20 and dt 0.016 each frame adds 0.32: the
  // first three spawn nothing, the fourth reaches 1.28, spawns one and keeps 0.28.
  carry_ += rate * dt;
  const int n = static_cast<int>(carry_);
  carry_ -= static_cast<float>(n);
  spawn(n);
}

void ParticleEmitter::fill(ParticleDraw& out) const {
  out.particles.clear();
  out.velocities.clear();
  out.stretch = stretch;
  out.blend = blend == "additive" ? Blend::Additive : Blend::Alpha;
  out.source = objectPtr();
  const Vec3 base = worldSpace ? Vec3(0) : object().position();
  for (const Live& p : alive_) {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    out.particles.push_back(
        {base + p.position, startSize + (endSize - startSize) * t, mix(startColor, endColor, t)});
    // When filled, velocities run parallel to particles, with the same index for the same
    // particle.
    if (stretch > 0) out.velocities.push_back(p.velocity);
  }
}

}  // namespace eng::render
