#pragma once
// Component registration of the exercises, called at boot.

namespace lumira {

void registerExerciseComponents();

}  // namespace lumira
