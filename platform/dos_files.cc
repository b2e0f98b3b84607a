// Opening, creating, reading, writing and closing DOS files on the host.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos.h"
#include "platform/internal.h"

namespace dos {

namespace {

int failingWrites = 0;
int failingErrno = 0;
unsigned tempCounter = 0;

bool ReadOnlyAttribute(const struct stat& info) { return (info.st_mode & 0222) == 0; }

// What an open of an existing file met: 0 or a DOS error, with the name as far as it
// resolved and the host's error where there was one, for the report of the stop.
struct OpenResult {
  int Error = 0;
  int HostErrno = 0;
  ResolvedName Name;
};

OpenResult Refused(OpenResult& result, int error, int hostErrno) {
  result.Error = error;
  result.HostErrno = hostErrno;
  return std::move(result);
}

// Opens an existing file (or the pending new content of one).
OpenResult OpenExisting(std::string_view dosName, bool forWriting, File& file) {
  OpenResult result;
  result.Name = ResolveDosName(dosName);
  const ResolvedName& name = result.Name;
  if (name.Error != 0) return Refused(result, name.Error, 0);
  if (!name.Exists) return Refused(result, kFileNotFound, 0);
  const internal::Pending* pending = internal::FindPending(name.HostPath);
  std::string path = pending != nullptr ? pending->TempPath : name.HostPath;
  struct stat info;
  if (stat(path.c_str(), &info) != 0)
    return Refused(result, DosErrorFromHost(errno, HostOperation::Open), errno);
  if (S_ISDIR(info.st_mode)) return Refused(result, kAccessDenied, EISDIR);
  if (forWriting && ReadOnlyAttribute(info)) return Refused(result, kAccessDenied, 0);
  const HostOperation operation = forWriting ? HostOperation::OpenForWriting : HostOperation::Open;
  int fd = open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return Refused(result, DosErrorFromHost(errno, operation), errno);
  file = File();
  file.Fd = fd;
  file.DosName = dosName;
  file.HostPath = name.HostPath;
  return result;
}

std::string NewTempPath(const std::string& targetPath) {
  return internal::FolderOf(targetPath) + "/" + std::string(internal::kTempPrefix) +
         internal::BaseNameOf(targetPath) + "." + std::to_string(getpid()) + "." +
         std::to_string(++tempCounter);
}

}  // namespace

bool internal::WriteSeamFails(int& hostErrno) {
  if (failingWrites <= 0) return false;
  --failingWrites;
  hostErrno = failingErrno;
  return true;
}

void FailWritesForTesting(int hostErrno, int count) {
  failingErrno = hostErrno;
  failingWrites = hostErrno == 0 ? 0 : count;
}

File::File(File&& other) noexcept { *this = std::move(other); }

namespace {

// A created file given up without Close or CloseDeferred never replaces the old one,
// and its temporary file goes with it.
void DropUnfinished(File& file) {
  if (file.Fd >= 0) close(file.Fd);
  file.Fd = -1;
  if (!file.TempPath.empty()) {
    unlink(file.TempPath.c_str());
    internal::ForgetOpenTemp(file.TempPath);
    file.TempPath.clear();
  }
}

}  // namespace

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    DropUnfinished(*this);
    Fd = other.Fd;
    DosName = std::move(other.DosName);
    HostPath = std::move(other.HostPath);
    TempPath = std::move(other.TempPath);
    Position = other.Position;
    other.Fd = -1;
    other.TempPath.clear();
  }
  return *this;
}

File::~File() { DropUnfinished(*this); }

int TryOpenReadWrite(std::string_view dosName, File& file) {
  return OpenExisting(dosName, true, file).Error;
}

File OpenReadWrite(std::string_view dosName, const Site& where) {
  File file;
  OpenResult opened = OpenExisting(dosName, true, file);
  if (int error = opened.Error)
    FileError(
        error,
        internal::NameFault(HostOperation::OpenForWriting, dosName, opened.Name, opened.HostErrno),
        where);
  return file;
}

File OpenReadOnly(std::string_view dosName, const Site& where) {
  File file;
  OpenResult opened = OpenExisting(dosName, false, file);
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
  mode_t mode = 0666;
  struct stat info;
  bool onDisk = stat(name.HostPath.c_str(), &info) == 0;
  if (onDisk && S_ISDIR(info.st_mode))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Create, dosName, name, EISDIR),
              where);
  if (onDisk && ReadOnlyAttribute(info))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Create, dosName, name), where);
  File file;
  file.DosName = dosName;
  file.HostPath = name.HostPath;
  file.TempPath = NewTempPath(name.HostPath);
  int fd = open(file.TempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0)
    FileError(DosErrorFromHost(errno, HostOperation::Create),
              internal::NameFault(HostOperation::Create, dosName, name, errno), where);
  if (onDisk) fchmod(fd, info.st_mode & 07777);
  file.Fd = fd;
  internal::TrackOpenTemp(file.TempPath);
  return file;
}

int64_t FileSize(const File& file, const Site& where) {
  struct stat info;
  if (fstat(file.Fd, &info) != 0)
    FileError(DosErrorFromHost(errno, HostOperation::Seek),
              FileFaultOf(HostOperation::Seek, file, errno), where);
  return static_cast<int64_t>(info.st_size);
}

void Seek(File& file, int64_t offset, const Site& where) {
  if (lseek(file.Fd, static_cast<off_t>(offset), SEEK_SET) < 0)
    FileError(DosErrorFromHost(errno, HostOperation::Seek),
              FileFaultOf(HostOperation::Seek, file, errno), where);
  file.Position = offset;
}

size_t ReadSome(File& file, std::span<uint8_t> buffer, const Site& where) {
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t got = read(file.Fd, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      FileError(DosErrorFromHost(errno, HostOperation::Read),
                FileFaultOf(HostOperation::Read, file, errno), where);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  file.Position += static_cast<int64_t>(done);
  return done;
}

int TryReadExact(File& file, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t got = read(file.Fd, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return DosErrorFromHost(errno, HostOperation::Read);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  file.Position += static_cast<int64_t>(done);
  return done == buffer.size() ? 0 : kReadPastEnd;
}

void ReadExact(File& file, std::span<uint8_t> buffer, const Site& where) {
  const int64_t start = file.Position;
  if (int error = TryReadExact(file, buffer)) {
    FileFault fault = FileFaultOf(HostOperation::Read, file, error == kReadPastEnd ? 0 : errno);
    fault.Position = start;
    fault.Wanted = buffer.size();
    FileError(error, fault, where);
  }
}

void Write(File& file, std::span<const uint8_t> data, const Site& where) {
  size_t done = 0;
  while (done < data.size()) {
    int error = 0;
    if (internal::WriteSeamFails(error))
      FileError(DosErrorFromHost(error, HostOperation::Write),
                FileFaultOf(HostOperation::Write, file, error), where);
    ssize_t put = write(file.Fd, data.data() + done, data.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0)
      FileError(DosErrorFromHost(errno, HostOperation::Write),
                FileFaultOf(HostOperation::Write, file, errno), where);
    done += static_cast<size_t>(put);
  }
  file.Position += static_cast<int64_t>(done);
}

void Close(File& file, const Site& where) {
  if (file.Fd < 0) return;
  int fd = file.Fd;
  file.Fd = -1;
  if (file.TempPath.empty()) {
    if (close(fd) != 0)
      FileError(DosErrorFromHost(errno, HostOperation::Close),
                FileFaultOf(HostOperation::Close, file, errno), where);
    return;
  }
  std::string temp = std::move(file.TempPath);
  file.TempPath.clear();
  if (fdatasync(fd) != 0 || close(fd) != 0)
    FileError(DosErrorFromHost(errno, HostOperation::Close),
              FileFaultOf(HostOperation::Close, file, errno), where);
  if (rename(temp.c_str(), file.HostPath.c_str()) != 0)
    FileError(DosErrorFromHost(errno, HostOperation::Rename),
              FileFaultOf(HostOperation::Rename, file, errno), where);
  internal::ForgetOpenTemp(temp);
  internal::DropPending(file.HostPath);
  internal::SyncFolder(internal::FolderOf(file.HostPath), where);
}

void CloseQuietly(File& file) { DropUnfinished(file); }

void CloseDeferred(File& file, const Site& where) {
  if (file.TempPath.empty()) {
    Close(file, where);
    return;
  }
  int fd = file.Fd;
  file.Fd = -1;
  if (close(fd) != 0)
    FileError(DosErrorFromHost(errno, HostOperation::Close),
              FileFaultOf(HostOperation::Close, file, errno), where);
  std::string temp = std::move(file.TempPath);
  file.TempPath.clear();
  internal::ForgetOpenTemp(temp);
  internal::AddPending(file.HostPath, temp);
}

std::vector<uint8_t> ReadWholeFile(File& file, const Site& where) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  while (size_t got = ReadSome(file, chunk, where)) bytes.insert(bytes.end(), chunk, chunk + got);
  return bytes;
}

}  // namespace dos
