#include "shell/servicos.h"

namespace lumira {

// Audio sources arrive with the audio module; until then there is nothing to mute.
void aplicaSom(bool) {}

}  // namespace lumira
