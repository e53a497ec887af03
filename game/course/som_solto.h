#pragma once
// A sound that outlives the component that asked for it: a panel that closes itself in
// the same frame would otherwise take its click with it.
#include "core/engine.h"
#include "core/reflect.h"

namespace lumira {

// Plays som once on an object of its own at the scene root, which goes when it ends.
void tocaSolto(eng::Engine& engine, const eng::ClipRef& som);

}  // namespace lumira
