#pragma once
// Simple particles for the 3D pass: an emitter on an object spawns camera-facing dots
// at `rate` per second that live `lifetime` seconds, moving with their velocity under
// `gravity`, fading from `startColor` to `endColor` and from `startSize` to `endSize`.
// Presets fill everything for the three kinds the flights use, fields given next to
// the preset override it:
//
//   {"type": "ParticleEmitter", "preset": "exhaust"}   // grey smoke behind an engine
//   {"type": "ParticleEmitter", "preset": "rain", "area": [200, 0, 200]}
//   {"type": "ParticleEmitter", "preset": "sparks", "rate": 0, "burst": 40}
//
// Particles spawn in a box of `area` (full size) around the object, with the object's
// forward scaled by `speed` plus a random spread; `worldSpace` leaves them behind as the
// object moves (smoke trails) or carries them along (rain around the camera). Uses the
// engine's game clock and random generator, so tests repeat. At most `maxParticles`.
#include <string>
#include <vector>

#include "core/component.h"
#include "render/world.h"

namespace eng::render {

class ParticleEmitter : public Component {
 public:
  std::string preset;  // "", exhaust, rain, sparks
  float rate = 20;     // per second
  int burst = 0;       // spawned at once when the emitter starts or burst() is called
  float lifetime = 1.5f;
  float speed = 2;                // along the object's forward
  Vec3 spread{0.5f, 0.5f, 0.5f};  // random velocity added, ± each axis
  Vec3 gravity{0, 0, 0};
  Vec3 area{0, 0, 0};
  float startSize = 0.5f, endSize = 1.5f;
  Color startColor{0.8f, 0.8f, 0.8f, 0.6f};
  Color endColor{0.6f, 0.6f, 0.6f, 0};
  std::string blend = "alpha";  // alpha, additive
  float stretch = 0;            // > 0: streaks along the velocity (seconds of motion)
  bool worldSpace = true;
  bool emitting = true;
  int maxParticles = 500;

  void reflect(Reflector& r) override;

  void burstNow(int count);
  void setEmitting(bool on) { emitting = on; }
  int aliveCount() const { return static_cast<int>(alive_.size()); }
  // The draw for this frame (empty when nothing is alive).
  void fill(ParticleDraw& out) const;

 protected:
  void onStart() override;
  void update(float dt) override;

 private:
  struct Live {
    Vec3 position, velocity;
    float age, life;
  };
  void applyPreset();
  void spawn(int count);

  std::vector<Live> alive_;
  float carry_ = 0;  // fractional particles owed by the rate
  Vec3 lastOrigin_{0, 0, 0};
  bool presetApplied_ = false;
};

}  // namespace eng::render
