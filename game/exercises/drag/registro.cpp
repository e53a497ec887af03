#include "exercises/drag/registro.h"

#include "exercises/drag/alvo_certo.h"
#include "exercises/drag/game_drag.h"

namespace lumira {

void registerDragGames() {
  registerTargetGames();
  registerGameDrag();
}

}  // namespace lumira
