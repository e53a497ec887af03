/*
 * Gathers the boards' component registrations into one call, so boot code needs no board's own
 * header.
 */
#include "exercises/boards/register_boards.h"

#include "exercises/boards/embaralha_letras.h"
#include "exercises/boards/ordem_palavras.h"
#include "exercises/boards/quadro_temporizado.h"

namespace lumira {

void registerBoards() {
  registerTimedBoards();
  registerWordOrderBoard();
  registerLetterBoard();
}

}  // namespace lumira
