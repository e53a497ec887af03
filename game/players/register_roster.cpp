#include "players/register.h"

namespace lumira {

// Player roster screen.
void registerRosterComponents() {}

}  // namespace lumira
