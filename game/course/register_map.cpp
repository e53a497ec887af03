#include "course/register.h"

namespace lumira {

// Lesson map and task chooser.
void registerMapComponents() {}

}  // namespace lumira
