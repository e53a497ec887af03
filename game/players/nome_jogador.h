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

// The name without the spaces (and tabs, line breaks) around it.
std::string nomeAparado(const std::string& nome);

// Whether every character of the name is one the app's fonts draw: letters of the
// Latin, Greek and Cyrillic alphabets (accented ones too), digits, spaces and - ' . _
// Emoji and other symbols would show as empty boxes on the screens and in file names.
bool nomeDesenhavel(const std::string& nome);

}  // namespace lumira
