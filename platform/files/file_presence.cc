// Telling a file that is not there from one that can't be reached: only the first may be
// seeded, created or offered anew; the second stops the program before it changes a thing.
#include "platform/files/file_presence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/commit/pending_replacements.h"
#include "platform/files/dos_files.h"
#include "platform/host/host_paths.h"
#include "platform/names/dos_names.h"
#include "platform/stop/error_report.h"

namespace dos {

bool OpenIfPresent(std::string_view dosName, File& file, const Site& where) {
  internal::OpenResult opened = internal::OpenExisting(dosName, true, file);
  const ResolvedName& name = opened.Name;
  if (opened.Error == 0) return true;
  const FileFault fault =
      internal::NameFault(HostOperation::OpenForWriting, dosName, name, opened.HostErrno);
  if (name.Error != 0) FileError(name.Error, fault, where);
  if (!name.Exists || opened.ReadOnly) return false;
  if (opened.HostErrno == ENOENT) return false;  // a link to nothing, or gone since the look
  if (opened.HostErrno == EISDIR) FileError(kAccessDenied, fault, where);
  if (opened.HostErrno == EACCES) {
    // Refused for the read-only attribute, or for a folder that can't be searched?
    const internal::Pending* pending = internal::FindPending(name.HostPath);
    struct stat info;
    const std::string& path = pending != nullptr ? pending->TempPath : name.HostPath;
    if (stat(path.c_str(), &info) != 0)
      HostFileError(HostOperation::Open, dosName, name.HostPath, errno, where);
    if ((info.st_mode & 0222) == 0) return false;
  }
  FileError(opened.Error, fault, where);
}

bool FileIsPresent(std::string_view dosName, const Site& where) {
  File file;
  if (!OpenIfPresent(dosName, file, where)) return false;
  Close(file, where);
  return true;
}

std::string FolderWriteTrouble(std::string_view dosFolder, std::string& hostFolder) {
  // A name inside the folder, never created: its resolution finds the folder as a
  // create there would, a missing folder included.
  const std::string inside =
      dosFolder.empty() ? "KORVAN.CHK" : std::string(dosFolder) + "\\KORVAN.CHK";
  const ResolvedName name = ResolveDosName(inside);
  hostFolder = ShownHostPath(name.Error != 0 ? name.HostPath : internal::FolderOf(name.HostPath));
  if (name.Error != 0)
    return FileErrorCause(name.Error, internal::NameFault(HostOperation::Create, inside, name));
  if (faccessat(AT_FDCWD, internal::FolderOf(name.HostPath).c_str(), W_OK | X_OK, AT_EACCESS) == 0)
    return {};
  FileFault fault;
  fault.Operation = HostOperation::Create;
  fault.DosName = inside;
  fault.HostPath = name.HostPath;
  fault.HostErrno = errno;
  return FileErrorCause(DosErrorFromHost(fault.HostErrno, HostOperation::Create), fault);
}

}  // namespace dos
