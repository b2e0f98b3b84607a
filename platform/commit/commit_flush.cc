// The commit's flush: every pending file's data, then every folder that holds one, on the
// disk before the intent record is written.
#include "platform/commit/commit_flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/commit/content_crc.h"
#include "platform/commit/flushes_at_once.h"
#include "platform/host/host_io.h"
#include "platform/host/host_paths.h"
#include "platform/stop/error_report.h"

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
    crc = ExtendContentCrc(crc, std::span(piece).first(got));
    length += static_cast<int64_t>(got);
    if (got < piece.size()) break;
  }
  pending.ContentCrc = crc;
  pending.ContentLength = length;
  pending.ContentTorn = false;
  return 0;
}

// A folder that holds temporaries and the first pending file in it, which the error stop
// names for a failed flush of the folder.
struct FolderToFlush {
  int Fd = -1;
  const Pending* NamedFile = nullptr;
};

// Opens every folder that holds a temporary, for its flush. A failure is the error stop.
std::vector<FolderToFlush> OpenFolders(const std::vector<Pending>& pending, const Site& where) {
  std::map<std::string, const Pending*> folders;
  for (const Pending& file : pending) folders.try_emplace(FolderOf(file.TempPath), &file);
  std::vector<FolderToFlush> opened;
  for (const auto& [folder, file] : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) HostFileError(HostOperation::Close, file->DosName, file->TargetPath, errno, where);
    opened.push_back({fd, file});
  }
  return opened;
}

}  // namespace

void FlushPendingFiles(std::vector<Pending>& pending, const Site& where) {
  for (Pending& file : pending) {
    if (!file.ContentTorn) continue;
    if (int error = ProveByReading(file))
      HostFileError(HostOperation::Read, file.DosName, file.TargetPath, error, where);
  }
  const std::vector<FolderToFlush> folders = OpenFolders(pending, where);
  // Every file's data and every folder's entries at once; then each result in order.
  std::vector<FlushJob> jobs;
  for (const Pending& file : pending) jobs.push_back({file.Fd, true, 0});
  for (const FolderToFlush& folder : folders) jobs.push_back({folder.Fd, false, 0});
  FlushAtOnce(jobs);
  for (size_t k = 0; k < jobs.size(); ++k) {
    int error = jobs[k].Error;
    if (k < pending.size()) pending[k].Fd = -1;
    if (close(jobs[k].Fd) != 0 && error == 0) error = errno;
    if (error == 0) continue;
    const Pending& named = k < pending.size() ? pending[k] : *folders[k - pending.size()].NamedFile;
    HostFileError(HostOperation::Close, named.DosName, named.TargetPath, error, where);
  }
}

}  // namespace dos::internal
