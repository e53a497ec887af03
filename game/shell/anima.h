#pragma once
// An object wandering across the screen for ever: it picks a random point of the
// 1280×720 layout and a random 1 to 5 seconds, glides there in a straight line (world
// position, keeping its z), and picks again. Draws come from the engine's shared
// generator, so seeded runs repeat.
#include "core/component.h"

namespace lumira {

class anima : public eng::Component {
 protected:
  void onStart() override;

 private:
  eng::Routine vagar();
};

}  // namespace lumira
