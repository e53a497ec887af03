#pragma once
// Component registration and launch state of the course part, called at boot.

namespace lumira {

void registerCourseComponents();
void resetCourseStatics();
void registerMapComponents();
void registerProgressComponents();

}  // namespace lumira
