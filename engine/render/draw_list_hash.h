#pragma once
// A 64-bit fingerprint of everything in a DrawList that changes pixels (not the
// `source` pointers). Equal fingerprints mean the frame need not be drawn again.
#include <cstdint>

#include "render/draw_list.h"

namespace eng::render {

uint64_t hashDrawList(const DrawList& list);

}  // namespace eng::render
