/*
 * Turns on keep-awake, then a routine waits espera seconds and loads the scene proximaCena.
 */
#include "shell/start.h"

#include "core/engine.h"
#include "shell/servicos.h"

namespace lumira {

void start::onStart() {
  app().setKeepAwake(true);
  startRoutine(abre());
}

eng::Routine start::abre() {
  co_await eng::WaitSeconds{espera};
  engine().scenes().load(proximaCena);
}

}  // namespace lumira
