#include "shell/register.h"

namespace lumira {

// Message box and shared utilities.
void registerShellComponents() {}

}  // namespace lumira
