// How the C library's allocator keeps this process's memory.
//
// - Blocks of 128 KiB and more (pictures, decoded sounds, font files, encoded screenshots) are mapped on their
//   own and go back to the system when freed. Left alone, glibc raises that bound to the largest block freed
//   so far, after which a freed full-screen picture stays in the heap among smaller blocks and the process
//   keeps megabytes it no longer uses.
// - Elsewhere (the browser build) it does nothing.
#pragma once

namespace nf {

// Called first thing in main, before anything large is allocated.
void tuneHeap();

}  // namespace nf
