// The commit's flush: every pending file's data, then every folder that holds one, on the
// disk before the intent record is written.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <set>
#include <utility>

#include "platform/internal.h"

namespace dos::internal {
namespace {

// Reads a temporary file whole for its length and CRC: 0 or the host errno.
int ProveByReading(Pending& pending) {
  std::array<uint8_t, 65536> piece;
  uint32_t crc = 0;
  int64_t length = 0;
  for (;;) {
    int hostErrno = 0;
    const size_t got = ReadAt(pending.Fd, piece.data(), piece.size(), length, hostErrno);
    if (hostErrno != 0) return hostErrno;
    crc = ExtendCrc32(crc, std::span(piece).first(got));
    length += static_cast<int64_t>(got);
    if (got < piece.size()) break;
  }
  pending.ContentCrc = crc;
  pending.ContentLength = length;
  pending.ContentTorn = false;
  return 0;
}

// Flushes each file's data and closes it; stops at the first failure.
void FlushData(std::vector<Pending>& pending, const Site& where) {
  for (Pending& file : pending) {
    const int fd = std::exchange(file.Fd, -1);
    if (fdatasync(fd) != 0) {
      const int error = errno;
      close(fd);
      RunTimeError(DosErrorFromHost(error, HostOperation::Close), where);
    }
    if (close(fd) != 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
  }
}

}  // namespace

void FlushPendingFiles(std::vector<Pending>& pending, const Site& where) {
  for (Pending& file : pending) {
    if (!file.ContentTorn) continue;
    if (int error = ProveByReading(file))
      RunTimeError(DosErrorFromHost(error, HostOperation::Read), where);
  }
  FlushData(pending, where);
  std::set<std::string> folders;
  for (const Pending& file : pending) folders.insert(FolderOf(file.TempPath));
  for (const std::string& folder : folders) SyncFolder(folder, where);
}

}  // namespace dos::internal
