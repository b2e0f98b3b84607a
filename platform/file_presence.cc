// Telling a file that is not there from one that can't be reached: only the first may be
// seeded, created or offered anew; the second stops the program before it changes a thing.
#include "platform/file_presence.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/internal.h"

namespace dos {

bool OpenIfPresent(std::string_view dosName, File& file, const Site& where) {
  internal::OpenResult opened = internal::OpenExisting(dosName, true, file);
  const ResolvedName& name = opened.Name;
  if (opened.Error == 0) return true;
  if (name.Error != 0) RunTimeError(name.Error, where);
  if (!name.Exists || opened.ReadOnly) return false;
  if (opened.HostErrno == ENOENT) return false;   // a link to nothing, or gone since the look
  if (opened.HostErrno == EISDIR) RunTimeError(kAccessDenied, where);
  if (opened.HostErrno == EACCES) {
    // Refused for the read-only attribute, or for a folder that can't be searched?
    const internal::Pending* pending = internal::FindPending(name.HostPath);
    struct stat info;
    const std::string& path = pending != nullptr ? pending->TempPath : name.HostPath;
    if (stat(path.c_str(), &info) != 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Open), where);
    if ((info.st_mode & 0222) == 0) return false;
  }
  RunTimeError(opened.Error, where);
}

bool FileIsPresent(std::string_view dosName, const Site& where) {
  File file;
  if (!OpenIfPresent(dosName, file, where)) return false;
  Close(file, where);
  return true;
}

}  // namespace dos
