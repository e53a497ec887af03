/*
 * Registers the drag games' components by calling each game's own function; a new drag game needs
 * its call added here.
 */
#include "exercises/drag/registro.h"

#include "exercises/drag/alvo_certo.h"
#include "exercises/drag/balao.h"
#include "exercises/drag/completar.h"
#include "exercises/drag/game_drag.h"
#include "exercises/drag/ligar.h"

namespace lumira {

void registerDragGames() {
  registerTargetGames();
  registerGameDrag();
  registerBalloonGame();
  registerCompleteGames();
  registerMatchingLines();
}

}  // namespace lumira
