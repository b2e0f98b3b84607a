// The one read loop and the one write loop of the layer, and the flush of a folder.
#include "platform/host/host_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/test_seams.h"

namespace dos::internal {

size_t ReadAt(int fd, uint8_t* data, size_t size, int64_t offset, int& hostErrno) {
  size_t done = 0;
  hostErrno = 0;
  while (done < size) {
    ssize_t got =
        pread(fd, data + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      hostErrno = errno;
      break;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

int WriteAt(int fd, const uint8_t* data, size_t size, int64_t offset, size_t& done) {
  done = 0;
  while (done < size) {
    int seamErrno = 0;
    if (WriteSeamFails(seamErrno)) return seamErrno;
    ssize_t put =
        pwrite(fd, data + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    done += static_cast<size_t>(put);
  }
  return 0;
}

int SyncFolderEntries(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fsync(fd) != 0 ? errno : 0;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace dos::internal
