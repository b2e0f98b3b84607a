// The read-ahead window of an open file.
#include "platform/files/read_window.h"

#include <algorithm>
#include <cstring>

#include "platform/host/host_io.h"

namespace dos {

size_t ReadWindow::Take(int64_t offset, uint8_t* out, size_t wanted) const {
  const int64_t end = Start + static_cast<int64_t>(Bytes.size());
  // With Start 100 and 50 bytes the window holds offsets 100 to 149; an empty one holds none,
  // since end equals Start.
  if (offset < Start || offset >= end) return 0;
  const size_t at = static_cast<size_t>(offset - Start);
  const size_t count = std::min(wanted, Bytes.size() - at);
  std::memcpy(out, Bytes.data() + at, count);
  return count;
}

size_t ReadWindow::Fill(int fd, int64_t offset, size_t size, int& hostErrno) {
  Bytes.resize(size);
  const size_t came = internal::ReadAt(fd, Bytes.data(), size, offset, hostErrno);
  // Cuts off what the read did not fill, so that Take can't hand it out as file content.
  Bytes.resize(came);
  Start = offset;
  return came;
}

// Swapping with an empty vector releases the storage, which clear would keep.
void ReadWindow::GiveBackBefore(int64_t offset) {
  if (!Bytes.empty() && Start + static_cast<int64_t>(Bytes.size()) <= offset)
    std::vector<uint8_t>().swap(Bytes);
}

}  // namespace dos
