#pragma once
// Component registration of the ten-question boards (Game13, Game14, Game15 with
// btGame15, Game17, Game19), called with the other exercises at boot.

namespace lumira {

void registerBoards();

}  // namespace lumira
