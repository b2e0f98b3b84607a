// The free heap, as the allocator counts it.
#include "platform/host/free_memory.h"

#include <malloc.h>

namespace dos {

int64_t FreeMemoryBytes() {
  // What the allocator holds free for the program: its free chunks plus the untouched
  // top of the heap.
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.fordblks);
}

}  // namespace dos
