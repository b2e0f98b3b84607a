// The one read loop and the one write loop of the layer, and the flush of a folder's
// entries: each answers with the host's errno and leaves the stop to its caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos::internal {

// Reads up to `size` bytes at `offset`, fewer only at the end of the file. Returns how
// many; on a host error, `hostErrno` is set and the count is what came.
size_t ReadAt(int fd, uint8_t* data, size_t size, int64_t offset, int& hostErrno);
// Writes all `size` bytes at `offset`: 0 or the host errno (a test's failing writes
// included), with `done` the bytes that reached the file.
int WriteAt(int fd, const uint8_t* data, size_t size, int64_t offset, size_t& done);
// Flushes a folder's entries: 0 or the host errno of the open, fsync or close.
int SyncFolderEntries(const std::string& folder);

}  // namespace dos::internal
