#pragma once
// Component registration of the drag games (drag-to-complete, matching lines, drag onto
// the target, speech balloon), called once at boot with the other exercises.

namespace lumira {

void registerDragGames();

}  // namespace lumira
