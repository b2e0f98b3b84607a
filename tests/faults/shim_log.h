// The shim's record of every file operation that changes what a power loss can leave:
// each open (with the descriptor it gave and its flags), write (with its offset and the
// bytes that reached the file), flush, rename, unlink and close of a file below the
// shim's folder, in the order they happened. One record is one write to the log, so
// records of several threads never interleave.
//
// Layout of a record (integers little-endian, as the host keeps them):
//
//   offset   bytes  field
//        0       1  kind: 'O' open, 'W' write, 'S' flush, 'R' rename, 'U' unlink, 'C' close
//        1       4  descriptor (-1 for a rename or an unlink)
//        5       8  open flags, or a write's offset
//       13       4  length A of the first payload (the path, a write's bytes, a rename's
//                   old name)
//       17       4  length B of the second payload (a rename's new name)
//       21   A + B  the payloads; paths are absolute
#pragma once

#include <cstddef>
#include <cstdint>

namespace faults {

constexpr size_t kShimLogHeaderSize = 21;

// Opens the log (append) named by FAULT_SHIM_LOG, through the real open.
void OpenShimLog(const char* path);
bool ShimLogOpen();
void LogShimRecord(char kind, int fd, int64_t number, const void* first, size_t firstSize,
                   const void* second = nullptr, size_t secondSize = 0);

}  // namespace faults
