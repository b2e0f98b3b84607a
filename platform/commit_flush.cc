// The commit's flush: every pending file's data, then every folder that holds one, on the
// disk before the intent record is written.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <set>

#include "platform/flushes_at_once.h"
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

// Opens every folder that holds a temporary, for its flush; the descriptors go into
// `folderFds`. A failure is the error stop.
void OpenFolders(const std::vector<Pending>& pending, std::vector<int>& folderFds,
                 const Site& where) {
  std::set<std::string> folders;
  for (const Pending& file : pending) folders.insert(FolderOf(file.TempPath));
  for (const std::string& folder : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
    folderFds.push_back(fd);
  }
}

}  // namespace

void FlushPendingFiles(std::vector<Pending>& pending, const Site& where) {
  for (Pending& file : pending) {
    if (!file.ContentTorn) continue;
    if (int error = ProveByReading(file))
      RunTimeError(DosErrorFromHost(error, HostOperation::Read), where);
  }
  std::vector<int> folderFds;
  OpenFolders(pending, folderFds, where);
  // Every file's data and every folder's entries at once; then each result in order.
  std::vector<FlushJob> jobs;
  for (const Pending& file : pending) jobs.push_back({file.Fd, true, 0});
  for (int fd : folderFds) jobs.push_back({fd, false, 0});
  FlushAtOnce(jobs);
  for (size_t k = 0; k < jobs.size(); ++k) {
    int error = jobs[k].Error;
    if (k < pending.size()) pending[k].Fd = -1;
    if (close(jobs[k].Fd) != 0 && error == 0) error = errno;
    if (error != 0) RunTimeError(DosErrorFromHost(error, HostOperation::Close), where);
  }
}

}  // namespace dos::internal
