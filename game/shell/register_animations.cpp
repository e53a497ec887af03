#include "shell/register.h"

namespace lumira {

// Screen animation components.
void registerAnimationComponents() {}

}  // namespace lumira
