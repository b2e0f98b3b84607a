// The error stop's report line: the failing file named as the program formed it and as
// the host found it, the cause in the operator's words and the remedy.
#include "platform/stop/error_report.h"

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/host/ascii_case.h"
#include "platform/host/host_paths.h"

namespace dos {

namespace {

// A korvanex.cfg directory setting holds this many characters; a longer one was cut.
constexpr size_t kDirectorySettingLength = 25;

// Only a count of exactly 1 drops the "s": 1 gives "1 byte", 0 gives "0 bytes".
std::string Quantity(int64_t count, std::string_view unit) {
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

// The verb starts the report and is followed directly by the file name. The switch has no default,
// so a compiler can warn when a new operation lacks a case; the return after it covers values
// outside the enum.
std::string_view OperationVerb(HostOperation operation) {
  switch (operation) {
    case HostOperation::Open:
    case HostOperation::OpenForWriting:
      return "can't open";
    case HostOperation::Create:
      return "can't create";
    case HostOperation::Read:
      return "can't read";
    case HostOperation::Write:
      return "can't write";
    case HostOperation::Seek:
      return "can't find the size or position of";
    case HostOperation::Close:
      return "can't close";
    case HostOperation::Rename:
      return "can't put in place";
    case HostOperation::Erase:
      return "can't remove";
  }
  return "can't use";
}

// An errno of 0 means that no host error was recorded, and strerror would call that a success, so
// it gives an empty text instead.
std::string HostErrorText(int hostErrno) {
  return hostErrno == 0 ? std::string() : std::string(std::strerror(hostErrno));
}

// The drive letter of a DOS name, in capitals ("C:").
std::string DriveOf(std::string_view dosName) {
  // The result is never empty, so MissingDrive can index its first character. That character is
  // taken as the letter without checking for a colon.
  if (dosName.empty()) return "?:";
  return std::string(1, ascii::Upper(dosName[0])) + ":";
}

// The folder part of a DOS name: everything before its last separator, which is what
// a directory setting became when the program joined it with "\NAME.EXT".
std::string_view DosFolderPart(std::string_view dosName) {
  // "C:\RA\MSGHDR.BBS" gives "C:\RA", and a name without a separator gives an empty view. The view
  // points into the argument and must not outlive it.
  size_t separator = dosName.find_last_of("\\/");
  return separator == std::string_view::npos ? std::string_view() : dosName.substr(0, separator);
}

// Only a folder part of exactly 25 characters gives a hint; 24 or 26 give an empty string, so
// callers append the result unconditionally. A name that just fits looks the same as a cut one,
// hence "probably".
std::string CutSettingHint(std::string_view dosName) {
  if (DosFolderPart(dosName).size() != kDirectorySettingLength) return {};
  return " -- its folder " + std::string(DosFolderPart(dosName)) +
         " is exactly 25 characters, all that a directory setting of korvanex.cfg holds: "
         "a longer folder name was probably cut (use a shorter path, e.g. a link)";
}

std::string NoSuchEntry(std::string_view kind, std::string_view hostPath) {
  return "there is no " + std::string(kind) + " " + internal::BaseNameOf(hostPath) + " in " +
         ShownHostPath(internal::FolderOf(hostPath));
}

// Tells three cases apart: the drive entry exists but is no folder, the dosdevices folder itself
// is absent, or only the drive's link is absent. All end with the same remedy, which spells the
// link with a small letter.
std::string MissingDrive(const FileFault& fault) {
  const std::string drive = DriveOf(fault.DosName);
  const std::string link = "dosdevices/" + std::string(1, ascii::Lower(drive[0])) + ":";
  const std::string remedy =
      " -- make " + link + " in " + CurrentFolderText() + " a link to the drive's root";
  if (fault.Trouble == NameTrouble::DriveNotFolder) {
    return "path not found: drive " + drive + " is " + ShownHostPath(fault.TroubleAt) +
           ", which is no folder (a broken link?)" + remedy;
  }
  if (internal::BaseNameOf(fault.TroubleAt) == "dosdevices") {
    return "path not found: there is no drive " + drive + " (no folder dosdevices in " +
           CurrentFolderText() + ")" + remedy;
  }
  return "path not found: there is no drive " + drive + remedy;
}

// " is a symbolic link to X, which is not there -- mend or remove the link" for a link
// whose target is gone (a listing shows it as an entry all the same); empty otherwise.
std::string DanglingLink(const std::string& path) {
  // stat follows links, so success means the target is there and nothing is dangling. For a path
  // that is missing or is no link, readlink fails below and the result is empty too.
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return {};
  char target[4096];
  // readlink writes no terminating NUL, so the text is built from the returned length. A target
  // longer than 4095 bytes is shown cut.
  const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
  if (length <= 0) return {};
  return ShownHostPath(path) + " is a symbolic link to " +
         std::string(target, static_cast<size_t>(length)) +
         ", which is not there -- mend or remove the link";
}

// The fault's Trouble picks the wording, since one DOS number covers all these cases. With no
// trouble recorded, only the errno text is left to explain the failure.
std::string PathNotFound(const FileFault& fault) {
  switch (fault.Trouble) {
    case NameTrouble::NoDrive:
    case NameTrouble::DriveNotFolder:
      return MissingDrive(fault);
    case NameTrouble::MissingFolder:
      return "path not found: " + NoSuchEntry("folder", fault.TroubleAt) +
             CutSettingHint(fault.DosName);
    case NameTrouble::NotAFolder:
      // A link with a lost target can also be reported as not a folder. It is tested first,
      // because calling it a file would send the operator looking for the wrong thing.
      if (std::string link = DanglingLink(std::string(fault.TroubleAt)); !link.empty())
        return "path not found: " + link;
      return "path not found: " + ShownHostPath(fault.TroubleAt) +
             " is a file where a folder was expected" + CutSettingHint(fault.DosName);
    case NameTrouble::BadName:
      return "path not found: a folder name of more than 255 bytes or with a NUL byte";
    case NameTrouble::None:
      break;
  }
  return "path not found: " + HostErrorText(fault.HostErrno);
}

// A bad name is answered before the file system is asked. The dangling link comes next, since the
// operator would see its entry in a listing and not believe that there is no file.
std::string FileNotFound(const FileFault& fault) {
  if (fault.Trouble == NameTrouble::BadName)
    return "file not found: a file name of more than 255 bytes or with a NUL byte";
  if (std::string link = DanglingLink(std::string(fault.HostPath)); !link.empty())
    return "file not found: " + link;
  return "file not found: " + NoSuchEntry("file", fault.HostPath) + CutSettingHint(fault.DosName);
}

std::string TooManyOpenFiles(const FileFault& fault) {
  // ENFILE concerns the whole host, so raising this process's limit would not help and isn't
  // suggested. Other values are reported with the soft limit, the one the host enforces.
  if (fault.HostErrno == ENFILE)
    return "too many open files: the host's table of open files is full";
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  return "too many open files: the process may have " +
         std::to_string(static_cast<uint64_t>(limit.rlim_cur)) +
         " open at once -- raise the limit (ulimit -n)";
}

// Asks about the folder, because the file may not exist yet when creating fails. If statvfs fails
// the answer is false, and the caller goes on to its other causes.
bool OnReadOnlyFileSystem(std::string_view hostPath) {
  struct statvfs info;
  std::string folder = internal::FolderOf(hostPath);
  return statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

// "root (uid 0)", or "uid 1234" for a user the host has no name for.
std::string UserText(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[1024];
  const std::string number = "uid " + std::to_string(uid);
  // A nonzero result is an error, including a buffer too small for the entry; zero with a null
  // pointer means no such user. Both fall back to the number. The name lies in the local buffer,
  // so it is copied into the result.
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
    return number;
  return std::string(found->pw_name) + " (" + number + ")";
}

// The checks run from specific causes to general ones, and the first match wins, so their order
// decides the advice. A read-only file system comes before the permission bits, for instance,
// because chmod could not work there.
std::string AccessDenied(const FileFault& fault) {
  const std::string path(fault.HostPath);
  struct stat info;
  // When stat fails, info holds nothing usable, so each later test of it is guarded by onDisk.
  const bool onDisk = stat(path.c_str(), &info) == 0;
  if (fault.HostErrno == EISDIR || (onDisk && S_ISDIR(info.st_mode)))
    return "access denied: it is a folder, not a file";
  if (fault.HostErrno == EROFS || OnReadOnlyFileSystem(path))
    return "access denied: the file system is mounted read-only -- remount it read-write";
  // 0222 covers the write bits of owner, group and others: mode 0444 matches, 0644 doesn't. A
  // plain Open is left out because the missing write bits don't explain its refusal.
  if (fault.Operation != HostOperation::Open && onDisk && (info.st_mode & 0222) == 0)
    return "access denied: the file is read-only (no write permission bits) -- chmod u+w it";
  if (fault.HostErrno == ETXTBSY) return "access denied: the file is a program that is running";
  // 0022 covers the write bits of group and others. A file of mode 0644 owned by someone else
  // matches; with 0664 the group might grant access, so ownership alone doesn't explain the
  // refusal and the general text is used.
  if (fault.Operation == HostOperation::OpenForWriting && onDisk && info.st_uid != geteuid() &&
      (info.st_mode & 0022) == 0 && (fault.HostErrno == EACCES || fault.HostErrno == 0)) {
    // As a rule a file left by a run as another user (root, by hand) in this user's folder.
    return "access denied: the file belongs to " + UserText(info.st_uid) + ", and this user, " +
           UserText(geteuid()) + ", may not write it -- give it back with chown, or run the " +
           "program as its owner";
  }
  // Creating needs write permission on the folder rather than on a file, so the folder is what the
  // message names.
  if (fault.Operation == HostOperation::Create)
    return "access denied: this user may not create files in " +
           ShownHostPath(internal::FolderOf(path)) + " -- give it write permission there";
  const std::string refusal = fault.HostErrno == 0 ? std::string("the host refuses this user")
                                                   : HostErrorText(fault.HostErrno);
  return "access denied: " + refusal +
         " -- check the permissions of the file and of its folders for this user";
}

std::string RecordEndsEarly(const FileFault& fault) {
  struct stat info;
  const std::string path(fault.HostPath);
  std::string text = "a record ends early: the file";
  if (stat(path.c_str(), &info) == 0)
    text += " has " + Quantity(static_cast<int64_t>(info.st_size), "byte") + ", and";
  // Both values must be usable for the precise wording. For a file of 3 bytes, Position 0 and
  // Wanted 4, the text says it has 3 bytes, and a record of 4 bytes at offset 0 runs past its end.
  if (fault.Position >= 0 && fault.Wanted > 0) {
    text += " a record of " + Quantity(static_cast<int64_t>(fault.Wanted), "byte") + " at offset " +
            std::to_string(fault.Position) + " runs past its end";
  } else {
    text += " is not a whole number of records";
  }
  return text + " (damaged or cut short?)";
}

// A used-up quota and the file-size limit are split off first, because the advice to make room
// would not address the limit that was hit. EFBIG can arrive here because
// InstallEndingSignalHandlers ignores SIGXFSZ, which would otherwise end the process.
std::string DiskFull(const FileFault& fault) {
  if (fault.HostErrno == EDQUOT) return "disk full: the disk quota of this user is used up";
  if (fault.HostErrno == EFBIG)
    return "disk full: the file would grow past the largest file allowed (ulimit -f)";
  return "disk full: no space left on the file system of " +
         ShownHostPath(internal::FolderOf(fault.HostPath)) + " -- make room there";
}

}  // namespace

// The site is handed on so that the reported location is the caller's and not this function.
void FileError(int number, const FileFault& fault, const Site& where) {
  // Told before the cleanups remove anything, as the file system stood at the failure.
  RunTimeError(number, FileErrorReport(number, fault), where);
}

void HostFileError(HostOperation operation, std::string_view dosName, std::string_view hostPath,
                   int hostErrno, const Site& where) {
  // Trouble, Position and Wanted keep their defaults, so the words rest on the errno, the
  // operation and the paths. The errno is used twice: it helps choose the number, then supplies
  // detail for the cause.
  FileFault fault;
  fault.Operation = operation;
  fault.DosName = dosName;
  fault.HostPath = hostPath;
  fault.HostErrno = hostErrno;
  FileError(DosErrorFromHost(hostErrno, operation), fault, where);
}

std::string CurrentFolderText() {
  // getcwd fails when the path doesn't fit the buffer or the directory has been removed; the fixed
  // phrase still reads well inside a sentence.
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "the current directory";
  return buffer;
}

// With /srv as the current directory, "./a/b" becomes "/srv/a/b" and "." becomes "/srv". No slash
// is added when the directory is "/", so "a" gives "/a" and not "//a".
std::string ShownHostPath(std::string_view hostPath) {
  if (hostPath.empty()) return "no host path";
  if (hostPath.front() == '/') return std::string(hostPath);
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr)
    return std::string(hostPath) + " in the current directory";
  std::string folder = buffer;
  if (hostPath == ".") return folder;
  if (hostPath.starts_with("./")) hostPath.remove_prefix(2);
  if (folder != "/") folder.push_back('/');
  return folder + std::string(hostPath);
}

// The DOS number picks the helper, which then uses the errno and the file system to narrow the
// cause. A number without a case gets its general text, followed by the host's words if an errno
// was recorded.
std::string FileErrorCause(int number, const FileFault& fault) {
  switch (number) {
    case kFileNotFound:
      return FileNotFound(fault);
    case kPathNotFound:
      return PathNotFound(fault);
    case kTooManyOpenFiles:
      return TooManyOpenFiles(fault);
    case kAccessDenied:
      return AccessDenied(fault);
    case kReadPastEnd:
      return RecordEndsEarly(fault);
    case kDiskFull:
      return DiskFull(fault);
    case kWriteProtected:
      return "write-protected: " + ShownHostPath(internal::FolderOf(fault.HostPath)) +
             " is on a file system mounted read-only -- remount it read-write";
    case kHardwareFailure:
      return "hardware failure: " + HostErrorText(fault.HostErrno) +
             " -- check the disk and the system log";
    default:
      break;
  }
  std::string text = ErrorNumberReport(number);
  if (fault.HostErrno != 0) text += ": " + HostErrorText(fault.HostErrno);
  return text;
}

// Only builds the text and doesn't stop, so it can be called before the cleanups run. An empty
// host path still fills the brackets, as "no host path".
std::string FileErrorReport(int number, const FileFault& fault) {
  return std::string(OperationVerb(fault.Operation)) + " " + std::string(fault.DosName) + " (" +
         ShownHostPath(fault.HostPath) + "): " + FileErrorCause(number, fault);
}

}  // namespace dos
