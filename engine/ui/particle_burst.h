#pragma once
// A burst of particles drawn by the interface itself: every time its object is shown
// (becomes active) it throws `count` round particles out from the centre of its
// rectangle, which slow down, fall under `gravity`, shrink and fade over `lifetime`
// seconds. An explosion, a shower of stars: put it on an inactive object and show it.
//
//   {"name": "Explosao", "active": false, "rect": {...},
//    "components": [{"type": "ParticleBurst", "count": 90, "speed": [250, 900],
//                    "colors": ["#FFD23F", "#FF7A1A", "#E0301E", "#5A5A5A"]}]}
//
// Units are canvas units and seconds of game time (the engine clock, so tests can step
// it); directions and speeds come from the engine's random generator (seeded in tests).
// While particles live the burst asks for frames; when the last one is gone it draws
// nothing and leaves a still screen idle.
#include <vector>

#include "ui/graphic.h"

namespace eng::ui {

class ParticleBurst : public Graphic {
 public:
  static constexpr int kMaxCount = 1000;  // count is cut to this: a burst, not a flood
  int count = 60;
  float lifetime = 1.2f;  // seconds each particle lives (each lives 60–100 % of it)
  Vec2 speed{200, 700};   // canvas units per second, smallest and largest
  float drag = 1.5f;      // fraction of the speed lost per second
  Vec2 gravity{0, -600};  // canvas units per second², y up
  Vec2 size{18, 46};      // starting diameter, smallest and largest
  float endSize = 0.3f;   // diameter at the end, as a fraction of the start
  std::vector<Color> colors{{1, 0.8f, 0.25f, 1}};  // each particle takes one at random

  void reflect(Reflector& r) override;
  void draw(DrawContext& ctx) override;
  bool hasContent() const override { return !live_.empty(); }

  // Throws a new burst (also done each time the object is shown).
  void play();
  int aliveCount() const { return static_cast<int>(live_.size()); }

 protected:
  void onEnable() override { play(); }
  void update(float dt) override;
  // With nothing alive the burst has nothing to move: a still screen may sleep.
  bool updatesOnlyOnInput() const override { return live_.empty(); }

 private:
  struct Live {
    Vec2 position, velocity;
    float age, life, size;
    Color color;
  };
  std::vector<Live> live_;
};

}  // namespace eng::ui
