#include "platform/heap_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mosaicor::platform {

void keep_freed_memory() {
#if defined(__GLIBC__)
  // Blocks up to 32 MB come from the heap rather than their own mapping, and up to 64 MB
  // free at its top stay with the process. Larger ones (a 100 MB file) still go back.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace mosaicor::platform
