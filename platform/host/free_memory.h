// The free memory of the status header.
#pragma once

#include <cstdint>

namespace dos {

// Free memory for the program's dynamic allocation, in bytes (the free heap).
int64_t FreeMemoryBytes();

}  // namespace dos
