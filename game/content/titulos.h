#pragma once
// The task instructions, in the three-language form "pt|en|es".
#include <string>
#include <vector>

namespace lumira {

// A fresh table of 21 entries: [0] is the placeholder "0000", [L] the instruction of
// task 1 of lesson L (1..10) and [L + 10] that of task 2. Every slot of an entry holds
// the same English sentence, which the course teaches in English whatever the language.
std::vector<std::string> CarregaTitulos();

}  // namespace lumira
