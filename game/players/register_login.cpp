#include "players/register.h"

namespace lumira {

// Sign-in screen and student record.
void registerLoginComponents() {}
void resetLoginStatics() {}

}  // namespace lumira
