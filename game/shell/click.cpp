/*
 * Hands the component's own object to the engine to be destroyed.
 */
#include "shell/click.h"

#include "core/engine.h"

namespace lumira {

void click::remover() { engine().destroy(objectPtr()); }

}  // namespace lumira
