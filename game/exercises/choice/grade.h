#pragma once
// Answers laid out by a grid (GridLayoutGroup) change places by changing their order
// among their siblings: the grid puts the k-th child in the k-th cell, so the objects
// swap cells while the list that names them keeps its order. Unlike exchanging
// positions this works before the first layout (at a scene's start) and the grid keeps
// every cell aligned.
#include <vector>

#include "core/handle.h"
#include "core/object.h"

namespace lumira {

// Shuffles the sibling order of objetos among the places they hold now (uniformly, from
// the engine's generator). The objects must be consecutive children of one parent;
// otherwise nothing moves.
void embaralhaNaGrade(const std::vector<eng::Handle<eng::GameObject>>& objetos);

}  // namespace lumira
