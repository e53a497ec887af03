#pragma once
// The loading panel comes and goes softly: it fades in as a load starts, and when the
// next screen replaces the one it covered, a copy of it (named "LoadSaida") lies over
// the new screen at the opacity the panel had reached and fades away. A load that takes
// under a quarter of a second so reads as a short dim, never as a flash.
//
// Timing: real seconds (the fades run while the game time is stopped, e.g. under a help
// panel): kEntrada to reach full opacity, kSaida to clear. The fading copy takes no
// clicks: the new screen is usable from its first frame.
#include "core/engine.h"

namespace lumira::transicao {

inline constexpr float kEntrada = 0.2f;
inline constexpr float kSaida = 0.25f;

// Fades in the loading panel CARREGA_CENA has just made.
void entra(eng::GameObject& painel);
// The load failed and its panel went: nothing to fade out over the (same) screen.
void cancela();

// Lays the fading copy over a screen that replaced the panel's; installed at boot after
// the tween service (whose own scene-replaced step clears every tween).
class Saida : public eng::System {
 public:
  void sceneReplaced(eng::Engine& engine) override;
};

}  // namespace lumira::transicao
