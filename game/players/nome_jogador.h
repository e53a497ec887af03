#pragma once
// Player names are used verbatim as prefixes of stored keys, and the 3D flag is kept
// under the bare name, so some names would read or overwrite keys that belong to the
// app or to another player.
#include <string>

namespace lumira {

// True for a name that is one of the app's own keys ("usuario", "priAcesso", ...),
// begins like another player's key ("Level…", "jaMostrouFinal…"), or ends like one
// ("…voo_3", "…usuariopontos_didaticos_12", "…_LiberouAv_2").
bool nomeColideComChaves(const std::string& nome);

}  // namespace lumira
