#pragma once
// Registration of the falling, floating and balloon games (called with the other
// exercise components at boot).

namespace lumira {

void registerFallGames();

}  // namespace lumira
