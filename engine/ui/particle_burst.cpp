/*
 * Simulates and draws a short-lived set of round particles. play() fills live_, update() ages,
 * moves and removes its entries, and draw() turns each one left into a Panel command. Positions
 * are offsets from the rectangle's centre, so a burst in flight moves along with its object.
 */
#include "ui/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"

namespace eng::ui {

void ParticleBurst::reflect(Reflector& r) {
  reflectGraphic(r);
  field(r, "count", count);
  field(r, "lifetime", lifetime);
  field(r, "speed", speed);
  field(r, "drag", drag);
  field(r, "gravity", gravity);
  field(r, "size", size);
  field(r, "endSize", endSize);
  field(r, "colors", colors);
}

void ParticleBurst::play() {
  Random& rnd = engine().random();
  // A new burst replaces whatever is left of the last one.
  live_.clear();
  const int n = std::clamp(count, 0, kMaxCount);
  live_.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const float angle = rnd.range(0.f, 6.2831853f);
    const float v = rnd.range(speed.x, speed.y);
    const Color c =
        colors.empty() ? Color{1, 1, 1, 1} : colors[size_t(rnd.range(0, int(colors.size())))];
    live_.push_back({{0, 0},
                     {std::cos(angle) * v, std::sin(angle) * v},
                     0,
                     lifetime * rnd.range(0.6f, 1.f),
                     rnd.range(size.x, size.y),
                     c});
  }
}

void ParticleBurst::update(float dt) {
  if (live_.empty()) return;
  // With drag 1.5 and dt 0.1 a particle keeps 0.85 of its velocity. The floor at 0 stops a long
  // frame from turning it backwards.
  const float keep = std::max(0.f, 1.f - drag * dt);
  for (Live& p : live_) {
    p.age += dt;
    p.velocity = p.velocity * keep + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(live_, [](const Live& p) { return p.age >= p.life; });
}

void ParticleBurst::draw(DrawContext& ctx) {
  const Vec2 centre = ctx.frame.rect.center();
  const Color base = drawColor(ctx.frame.alpha);
  for (const Live& p : live_) {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    // Size 40 with endSize 0.3 is 26 wide at half its life, while its opacity has only dropped to
    // 0.75.
    const float d = p.size * (1 - (1 - endSize) * t);
    auto& c = ctx.add(render::DrawCmd::Kind::Panel,
                      Rect{centre + p.position - Vec2{d, d} * 0.5f, {d, d}});
    c.tint = {p.color.r * base.r, p.color.g * base.g, p.color.b * base.b,
              p.color.a * base.a * (1 - t * t)};
    c.radius = d * 0.5f * ctx.frame.pixelScale;
  }
}

}  // namespace eng::ui
