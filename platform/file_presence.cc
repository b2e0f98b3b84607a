// Telling a file that is not there from one that can't be reached: only the first may be
// seeded, created or offered anew; the second stops the program before it changes a thing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/internal.h"

namespace dos {

bool FileIsPresent(std::string_view dosName, const Site& where) {
  ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0) RunTimeError(name.Error, where);
  if (!name.Exists) return false;
  const internal::Pending* pending = internal::FindPending(name.HostPath);
  const std::string path = pending != nullptr ? pending->TempPath : name.HostPath;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return false;   // a link to nothing, or gone since the look
    RunTimeError(DosErrorFromHost(errno, HostOperation::Open), where);
  }
  if (S_ISDIR(info.st_mode)) RunTimeError(kAccessDenied, where);
  if ((info.st_mode & 0222) == 0) return false;   // the read-only attribute
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    RunTimeError(DosErrorFromHost(errno, HostOperation::OpenForWriting), where);
  }
  if (close(fd) != 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
  return true;
}

}  // namespace dos
