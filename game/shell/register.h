#pragma once
// Component registration of each part of the app, called by registerComponents().

namespace lumira {

void registerShellComponents();
void registerAnimationComponents();

}  // namespace lumira
