#include "course/register.h"

namespace lumira {

// Instruction panel, tester screen, result panel and certificate.
void registerProgressComponents() {}

}  // namespace lumira
