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

// Opens an existing file (or the pending new content of one): 0 or a DOS error.
int OpenExisting(std::string_view dosName, bool forWriting, File& file) {
  ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0) return name.Error;
  if (!name.Exists) return kFileNotFound;
  const internal::Pending* pending = internal::FindPending(name.HostPath);
  std::string path = pending != nullptr ? pending->TempPath : name.HostPath;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return DosErrorFromHost(errno, HostOperation::Open);
  if (S_ISDIR(info.st_mode)) return kAccessDenied;
  if (forWriting && ReadOnlyAttribute(info)) return kAccessDenied;
  int fd = open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0)
    return DosErrorFromHost(errno, forWriting ? HostOperation::OpenForWriting : HostOperation::Open);
  file = File();
  file.Fd = fd;
  file.HostPath = name.HostPath;
  return 0;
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
  return OpenExisting(dosName, true, file);
}

File OpenReadWrite(std::string_view dosName, const Site& where) {
  File file;
  if (int error = OpenExisting(dosName, true, file)) RunTimeError(error, where);
  return file;
}

File OpenReadOnly(std::string_view dosName, const Site& where) {
  File file;
  if (int error = OpenExisting(dosName, false, file)) RunTimeError(error, where);
  return file;
}

File Create(std::string_view dosName, const Site& where) {
  ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0) RunTimeError(name.Error, where);
  mode_t mode = 0666;
  struct stat info;
  bool onDisk = stat(name.HostPath.c_str(), &info) == 0;
  if (onDisk && S_ISDIR(info.st_mode)) RunTimeError(kAccessDenied, where);
  if (onDisk && ReadOnlyAttribute(info)) RunTimeError(kAccessDenied, where);
  File file;
  file.HostPath = name.HostPath;
  file.TempPath = NewTempPath(name.HostPath);
  int fd = open(file.TempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Create), where);
  if (onDisk) fchmod(fd, info.st_mode & 07777);
  file.Fd = fd;
  internal::TrackOpenTemp(file.TempPath);
  return file;
}

int64_t FileSize(const File& file, const Site& where) {
  struct stat info;
  if (fstat(file.Fd, &info) != 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Seek), where);
  return static_cast<int64_t>(info.st_size);
}

void Seek(File& file, int64_t offset, const Site& where) {
  if (lseek(file.Fd, static_cast<off_t>(offset), SEEK_SET) < 0)
    RunTimeError(DosErrorFromHost(errno, HostOperation::Seek), where);
  file.Position = offset;
}

size_t ReadSome(File& file, std::span<uint8_t> buffer, const Site& where) {
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t got = read(file.Fd, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Read), where);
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
  if (int error = TryReadExact(file, buffer)) RunTimeError(error, where);
}

void Write(File& file, std::span<const uint8_t> data, const Site& where) {
  size_t done = 0;
  while (done < data.size()) {
    int error = 0;
    if (internal::WriteSeamFails(error)) RunTimeError(DosErrorFromHost(error, HostOperation::Write), where);
    ssize_t put = write(file.Fd, data.data() + done, data.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Write), where);
    done += static_cast<size_t>(put);
  }
  file.Position += static_cast<int64_t>(done);
}

void Close(File& file, const Site& where) {
  if (file.Fd < 0) return;
  int fd = file.Fd;
  file.Fd = -1;
  if (file.TempPath.empty()) {
    if (close(fd) != 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
    return;
  }
  std::string temp = std::move(file.TempPath);
  file.TempPath.clear();
  if (fdatasync(fd) != 0 || close(fd) != 0)
    RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
  if (rename(temp.c_str(), file.HostPath.c_str()) != 0)
    RunTimeError(DosErrorFromHost(errno, HostOperation::Rename), where);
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
  if (close(fd) != 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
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
