#pragma once

namespace mosaicor::platform {

// Tells the C library's allocator to keep memory the program frees for its next use
// instead of handing it back to the system at once (up to some tens of megabytes).
// Reading a document builds and drops a tree of a few megabytes; on a system that backs
// returned pages lazily, every page touched again costs a fault, and those faults, not
// the reading, made most of a compile's time. Call once at start; does nothing where the
// allocator has no such settings.
// The measurement that keeps it: BM_CompileBanksProgramHeap against BM_CompileBanks
// (bench/compile_bench.cpp), and the *WarmHeap cases of bench/ede_bench.cpp and
// bench/bacnet_pass_bench.cpp against their cold runs. Drop the setting when they agree.
void keep_freed_memory();

}  // namespace mosaicor::platform
