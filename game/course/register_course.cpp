#include "course/register.h"

namespace lumira {

// Settings, help, credits and the closing animation.
void registerCourseComponents() {}
void resetCourseStatics() {}

}  // namespace lumira
