#pragma once

namespace mosaicor::platform {

// Tells the C library's allocator to keep memory the program frees for its next use
// instead of handing it back to the system at once (up to some tens of megabytes).
// Reading a document builds and drops a tree of a few megabytes; on a system that backs
// returned pages lazily, every page touched again costs a fault, and those faults, not
// the reading, made most of a compile's time. Call once at start; does nothing where the
// allocator has no such settings.
void keep_freed_memory();

}  // namespace mosaicor::platform
