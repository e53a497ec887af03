#pragma once
// Component registration and launch state of the players part, called at boot.

namespace lumira {

void registerLoginComponents();
void resetLoginStatics();
void registerRosterComponents();

}  // namespace lumira
