#pragma once
// Giving freed memory back to the system.
//
// The allocator keeps what the program frees for its next requests, and a freed block in
// the middle of its heap stays resident until something takes its place. Large blocks
// (pictures' pixels, the driver's textures) come from the system by themselves (the app
// sets that policy first in main), so they never reuse those holes: after a scene has gone
// or a frame has made many pictures, the holes only add to the process's resident memory
// and to its peak. returnFreeMemory() hands the free pages back (glibc's malloc_trim); it
// costs a walk over the heap, well under a millisecond, and does nothing elsewhere.
namespace eng {

void returnFreeMemory();

}  // namespace eng
