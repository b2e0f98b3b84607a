// Opening, creating, reading, writing and closing DOS files on the host.
#include "platform/files/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/commit/commit_recovery.h"
#include "platform/commit/pending_replacements.h"
#include "platform/commit/temp_table.h"
#include "platform/host/file_owner.h"
#include "platform/host/folder_listings.h"
#include "platform/host/host_io.h"
#include "platform/host/host_paths.h"
#include "platform/stop/error_report.h"

namespace dos {

namespace {

// A read fetches at least this much of what is left of the file (or all of it), so that
// a file read record by record costs one read of the host per window.
constexpr size_t kReadWindow = size_t{1} << 20;
// Gathered writes go to the host when they reach this much.
constexpr size_t kGatherLimit = size_t{1} << 20;
// A write of this much or more, with nothing gathered before it, is not gathered.
constexpr size_t kStraightWrite = size_t{32} << 10;

unsigned tempCounter = 0;

bool ReadOnlyAttribute(mode_t mode) { return (mode & 0222) == 0; }

internal::OpenResult Refused(internal::OpenResult& result, int error, int hostErrno) {
  result.Error = error;
  result.HostErrno = hostErrno;
  return std::move(result);
}

[[noreturn]] void HostFault(HostOperation operation, const File& file, int hostErrno,
                            const Site& where) {
  FileError(DosErrorFromHost(hostErrno, operation), FileFaultOf(operation, file, hostErrno), where);
}

}  // namespace

internal::OpenResult internal::OpenExisting(std::string_view dosName, bool forWriting, File& file) {
  OpenResult result;
  result.Name = ResolveDosName(dosName);
  const ResolvedName& name = result.Name;
  if (name.Error != 0) return Refused(result, name.Error, 0);
  if (!name.Exists) return Refused(result, kFileNotFound, 0);
  const internal::Pending* pending = internal::FindPending(name.HostPath);
  const std::string& path = pending != nullptr ? pending->TempPath : name.HostPath;
  const HostOperation operation = forWriting ? HostOperation::OpenForWriting : HostOperation::Open;
  FileDescriptor fd(open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC));
  if (!fd.IsOpen() && errno == EISDIR) return Refused(result, kAccessDenied, EISDIR);
  if (!fd.IsOpen()) return Refused(result, DosErrorFromHost(errno, operation), errno);
  struct stat info;
  if (fstat(fd.Get(), &info) != 0) {
    const int error = errno;
    return Refused(result, DosErrorFromHost(error, HostOperation::Open), error);
  }
  int refusal = 0;
  if (S_ISDIR(info.st_mode)) refusal = EISDIR;
  if (refusal == 0 && forWriting && ReadOnlyAttribute(info.st_mode)) refusal = -1;
  if (refusal != 0) {
    result.ReadOnly = refusal < 0;
    return Refused(result, kAccessDenied, refusal > 0 ? refusal : 0);
  }
  if (pending == nullptr)
    internal::NoteEntryOwnership(name.HostPath, {info.st_mode, info.st_uid, info.st_gid});
  file =
      File(std::move(fd), std::string(dosName), name.HostPath, static_cast<int64_t>(info.st_size));
  return result;
}

namespace {

std::string NewTempPath(const std::string& targetPath) {
  return internal::FolderOf(targetPath) + "/" + std::string(internal::kTempPrefix) +
         internal::BaseNameOf(targetPath) + "." + std::to_string(internal::ProcessId()) + "." +
         std::to_string(++tempCounter);
}

// Creates a temporary file of its own beside `targetPath`. A name already taken (a file
// of an earlier run whose process id this one has now) gives way to the next counter.
int CreateTemporary(const std::string& targetPath, std::string& tempPath) {
  constexpr int kTries = 1000;
  int fd = -1;
  for (int tries = 0; tries < kTries; ++tries) {
    tempPath = NewTempPath(targetPath);
    fd = open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) tempPath.clear();
  return fd;
}

// The permission bits a new file gets from an open with 0666.
mode_t CreatedMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

File::File(FileDescriptor fd, std::string dosName, std::string hostPath, int64_t size)
    : Fd(std::move(fd)),
      FormedName(std::move(dosName)),
      ResolvedPath(std::move(hostPath)),
      FileSize(size) {}

File::File(FileDescriptor fd, std::string dosName, std::string hostPath, TemporaryFile temp)
    : Temp(std::move(temp)),
      Fd(std::move(fd)),
      FormedName(std::move(dosName)),
      ResolvedPath(std::move(hostPath)) {}

int File::Fetch(uint8_t* out, size_t wanted, size_t& got) {
  got = 0;
  while (got < wanted) {
    if (size_t taken = Window.Take(Offset, out + got, wanted - got)) {
      Offset += static_cast<int64_t>(taken);
      got += taken;
      continue;
    }
    const size_t left = wanted - got;
    const int64_t rest = std::max<int64_t>(FileSize - Offset, 0);
    int hostErrno = 0;
    size_t came = 0;
    // A read of a window or more, or of all that is left, goes straight to its place: a
    // window would only copy it once more. So does every read of a file that is not read
    // ahead.
    if (!ReadsAhead || left >= kReadWindow || left >= static_cast<size_t>(rest)) {
      came = internal::ReadAt(Fd.Get(), out + got, left, Offset, hostErrno);
      Offset += static_cast<int64_t>(came);
      got += came;
    } else {
      const size_t fetch = std::max(left, std::min(kReadWindow, static_cast<size_t>(rest)));
      came = Window.Fill(Fd.Get(), Offset, fetch, hostErrno);
    }
    if (hostErrno != 0) return hostErrno;
    if (came == 0) break;
  }
  return 0;
}

int File::ReadAtPosition(std::span<uint8_t> out, size_t& got) {
  PutGathered();  // a read after a write sees it
  const int hostErrno = Fetch(out.data(), out.size(), got);
  // A window read to the end of the file is given back: a file is read once, in order.
  if (hostErrno == 0 && Offset >= FileSize) Window.GiveBackBefore(Offset);
  return hostErrno;
}

// Puts the gathered bytes on the host. A failure is told at the call site of the Write
// whose bytes did not reach the file, as it would have been had that Write gone out at
// once.
void File::PutGathered() {
  if (Gathered.Empty()) return;
  const std::span<const uint8_t> bytes = Gathered.Gathered();
  size_t done = 0;
  if (int error = internal::WriteAt(Fd.Get(), bytes.data(), bytes.size(), Gathered.Start(), done))
    HostFault(HostOperation::Write, *this, error, Gathered.SiteOfLost(done));
  if (Temp.Holds()) Temp.NoteWritten(Gathered.Start(), bytes);
  Gathered.Clear();
}

void File::Write(std::span<const uint8_t> data, const Site& where) {
  if (data.empty()) return;
  if (!Fd.IsOpen()) HostFault(HostOperation::Write, *this, EBADF, where);
  Window.Forget();
  if (!Gathered.Empty() && Gathered.End() != Offset) PutGathered();
  if (Gathered.Empty() && data.size() >= kStraightWrite) {
    // Nothing to join it to: it goes to the host at once, without a copy.
    size_t done = 0;
    if (int error = internal::WriteAt(Fd.Get(), data.data(), data.size(), Offset, done))
      HostFault(HostOperation::Write, *this, error, where);
    if (Temp.Holds()) Temp.NoteWritten(Offset, data);
  } else {
    Gathered.Add(Offset, data, where);
  }
  Offset += static_cast<int64_t>(data.size());
  FileSize = std::max(FileSize, Offset);
  if (Gathered.Size() >= kGatherLimit) PutGathered();
}

void File::Close(const Site& where) {
  if (!Fd.IsOpen()) return;
  PutGathered();
  FileDescriptor fd = std::move(Fd);
  if (!Temp.Holds()) {
    if (int error = fd.Close()) HostFault(HostOperation::Close, *this, error, where);
    return;
  }
  if (fdatasync(fd.Get()) != 0) HostFault(HostOperation::Close, *this, errno, where);
  if (int error = fd.Close()) HostFault(HostOperation::Close, *this, error, where);
  if (rename(Temp.Path().c_str(), ResolvedPath.c_str()) != 0)
    HostFault(HostOperation::Rename, *this, errno, where);
  Temp.Renamed();
  internal::NoteEntryAdded(ResolvedPath);
  internal::DropPending(ResolvedPath);
  internal::SyncFolder(internal::FolderOf(ResolvedPath), FormedName, ResolvedPath, where);
}

void File::Flush(const Site& where) {
  if (!Fd.IsOpen()) return;
  PutGathered();
  if (fdatasync(Fd.Get()) != 0) HostFault(HostOperation::Close, *this, errno, where);
  if (Temp.Holds())
    internal::SyncFolder(internal::FolderOf(Temp.Path()), FormedName, ResolvedPath, where);
}

bool File::CloseAsNew(const Site& where) {
  if (!Fd.IsOpen() || !Temp.Holds()) HostFault(HostOperation::Close, *this, EBADF, where);
  PutGathered();
  if (fdatasync(Fd.Get()) != 0) HostFault(HostOperation::Close, *this, errno, where);
  if (int error = Fd.Close()) HostFault(HostOperation::Close, *this, error, where);
  if (renameat2(AT_FDCWD, Temp.Path().c_str(), AT_FDCWD, ResolvedPath.c_str(), RENAME_NOREPLACE) !=
      0) {
    if (errno != EEXIST) HostFault(HostOperation::Rename, *this, errno, where);
    Abandon();
    return false;
  }
  Temp.Renamed();
  internal::NoteEntryAdded(ResolvedPath);
  internal::SyncFolder(internal::FolderOf(ResolvedPath), FormedName, ResolvedPath, where);
  return true;
}

// A created file given up without Close or CloseDeferred never replaces the old one,
// and its temporary file goes with it.
void File::Abandon() {
  Fd = FileDescriptor();
  Temp.Remove();
  Gathered.Clear();
}

HandedTemporary File::HandOverTemporary() {
  // The gathered bytes reach the temporary file now; its descriptor stays open for the
  // commit's flush.
  PutGathered();
  return Temp.HandOver(std::move(Fd));
}

FileFault FileFaultOf(HostOperation operation, const File& file, int hostErrno) {
  FileFault fault;
  fault.Operation = operation;
  fault.DosName = file.DosName();
  fault.HostPath = file.HostPath();
  fault.HostErrno = hostErrno;
  return fault;
}

int TryOpenReadWrite(std::string_view dosName, File& file) {
  return internal::OpenExisting(dosName, true, file).Error;
}

File OpenReadWrite(std::string_view dosName, const Site& where) {
  File file;
  internal::OpenResult opened = internal::OpenExisting(dosName, true, file);
  if (int error = opened.Error)
    FileError(
        error,
        internal::NameFault(HostOperation::OpenForWriting, dosName, opened.Name, opened.HostErrno),
        where);
  return file;
}

File OpenReadOnly(std::string_view dosName, const Site& where) {
  File file;
  internal::OpenResult opened = internal::OpenExisting(dosName, false, file);
  if (int error = opened.Error)
    FileError(error,
              internal::NameFault(HostOperation::Open, dosName, opened.Name, opened.HostErrno),
              where);
  return file;
}

File Create(std::string_view dosName, const Site& where) {
  ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0)
    FileError(name.Error, internal::NameFault(HostOperation::Create, dosName, name), where);
  std::optional<internal::FileOwnership> old = internal::KnownEntryOwnership(name.HostPath);
  if (!old && name.Exists) {
    struct stat info;
    if (stat(name.HostPath.c_str(), &info) == 0) old = {{info.st_mode, info.st_uid, info.st_gid}};
  }
  if (old && S_ISDIR(old->Mode))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Create, dosName, name, EISDIR),
              where);
  if (old && ReadOnlyAttribute(old->Mode))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Create, dosName, name), where);
  internal::WatchTheEnd();
  std::string tempPath;
  FileDescriptor fd(CreateTemporary(name.HostPath, tempPath));
  if (!fd.IsOpen())
    FileError(DosErrorFromHost(errno, HostOperation::Create),
              internal::NameFault(HostOperation::Create, dosName, name, errno), where);
  if (old) {
    internal::KeepOwnership(fd.Get(), *old, CreatedMode());
  } else {
    internal::TakeFolderOwner(fd.Get(), internal::FolderOf(name.HostPath));
  }
  const int slot = internal::PublishTemp(tempPath);
  return File(std::move(fd), std::string(dosName), name.HostPath,
              TemporaryFile(std::move(tempPath), slot));
}

int64_t FileSize(const File& file, const Site& where) {
  if (!file.IsOpen()) HostFault(HostOperation::Seek, file, EBADF, where);
  return file.Size();
}

void Seek(File& file, int64_t offset, const Site& where) {
  if (!file.IsOpen() || offset < 0)
    HostFault(HostOperation::Seek, file, !file.IsOpen() ? EBADF : EINVAL, where);
  file.MoveTo(offset);
}

void StopReadingAhead(File& file) { file.StopReadingAhead(); }

size_t ReadSome(File& file, std::span<uint8_t> buffer, const Site& where) {
  size_t got = 0;
  if (int hostErrno = file.ReadAtPosition(buffer, got))
    HostFault(HostOperation::Read, file, hostErrno, where);
  return got;
}

int TryReadExact(File& file, std::span<uint8_t> buffer, int* hostErrno) {
  size_t got = 0;
  if (int error = file.ReadAtPosition(buffer, got)) {
    if (hostErrno != nullptr) *hostErrno = error;
    return DosErrorFromHost(error, HostOperation::Read);
  }
  return got == buffer.size() ? 0 : kReadPastEnd;
}

void ReadExact(File& file, std::span<uint8_t> buffer, const Site& where) {
  ReadExact(file, buffer, {}, where);
}

void ReadExact(File& file, std::span<uint8_t> buffer, std::string_view remedyWhenShort,
               const Site& where) {
  const int64_t start = file.Position();
  size_t got = 0;
  const int hostErrno = file.ReadAtPosition(buffer, got);
  if (hostErrno == 0 && got == buffer.size()) return;
  FileFault fault = FileFaultOf(HostOperation::Read, file, hostErrno);
  fault.Position = start;
  fault.Wanted = buffer.size();
  if (hostErrno != 0) FileError(DosErrorFromHost(hostErrno, HostOperation::Read), fault, where);
  std::string report = FileErrorReport(kReadPastEnd, fault);
  if (!remedyWhenShort.empty()) report += " -- " + std::string(remedyWhenShort);
  RunTimeError(kReadPastEnd, report, where);
}

std::vector<uint8_t> ReadWholeFile(File& file, const Site& where) {
  std::vector<uint8_t> bytes(
      static_cast<size_t>(std::max<int64_t>(file.Size() - file.Position(), 0)));
  size_t got = ReadSome(file, bytes, where);
  bytes.resize(got);
  // A file that grew since it was opened is read on to its new end.
  uint8_t more[16384];
  while (size_t extra = ReadSome(file, more, where)) bytes.insert(bytes.end(), more, more + extra);
  return bytes;
}

void Write(File& file, std::span<const uint8_t> data, const Site& where) {
  file.Write(data, where);
}

void Flush(File& file, const Site& where) { file.Flush(where); }

void Close(File& file, const Site& where) { file.Close(where); }

bool CloseAsNew(File& file, const Site& where) { return file.CloseAsNew(where); }

void CloseQuietly(File& file) { file.Abandon(); }

bool Erase(std::string_view dosName, const Site& where) {
  const ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0)
    FileError(name.Error, internal::NameFault(HostOperation::Erase, dosName, name), where);
  if (!name.Exists) return false;
  const bool wasPending = internal::FindPending(name.HostPath) != nullptr;
  struct stat info;
  if (lstat(name.HostPath.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      // Only the pending new content was there.
      internal::DropPending(name.HostPath);
      return wasPending;
    }
    FileError(DosErrorFromHost(errno, HostOperation::Erase),
              internal::NameFault(HostOperation::Erase, dosName, name, errno), where);
  }
  if (S_ISDIR(info.st_mode))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Erase, dosName, name, EISDIR),
              where);
  if (!S_ISLNK(info.st_mode) && ReadOnlyAttribute(info.st_mode))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Erase, dosName, name), where);
  if (unlink(name.HostPath.c_str()) != 0 && errno != ENOENT)
    FileError(DosErrorFromHost(errno, HostOperation::Erase),
              internal::NameFault(HostOperation::Erase, dosName, name, errno), where);
  internal::NoteEntryRemoved(name.HostPath);
  internal::DropPending(name.HostPath);
  return true;
}

void FlushFolderOf(std::string_view dosName, const Site& where) {
  const ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0)
    FileError(name.Error, internal::NameFault(HostOperation::Close, dosName, name), where);
  internal::SyncFolder(internal::FolderOf(name.HostPath), dosName, name.HostPath, where);
}

}  // namespace dos
