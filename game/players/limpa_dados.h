#pragma once
// Reading the sign-in service's answer: an HTML page whose element with id "Label1"
// holds either "0" (refused) or the student record.
#include <string>

namespace lumira {

// The text after the first "\"Label1\">" up to the next '<' (or the end of the page);
// "" when the page has no such marker, which the caller treats as a malformed answer.
std::string LimpaDados(const std::string& cmd);

}  // namespace lumira
