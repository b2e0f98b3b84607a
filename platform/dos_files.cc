// Opening, creating, reading, writing and closing DOS files on the host.
#include "platform/dos_files.h"
#include "platform/content_crc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/error_report.h"
#include "platform/internal.h"
#include "platform/replacements.h"

namespace dos {

namespace {

// A read fetches at least this much of what is left of the file (or all of it), so that
// a file read record by record costs one read of the host per window.
constexpr size_t kReadWindow = size_t{1} << 20;
// Gathered writes go to the host when they reach this much.
constexpr size_t kGatherLimit = size_t{1} << 20;
// A write of this much or more, with nothing gathered before it, is not gathered.
constexpr size_t kStraightWrite = size_t{32} << 10;

int failingWrites = 0;
int failingErrno = 0;
unsigned tempCounter = 0;

bool ReadOnlyAttribute(mode_t mode) { return (mode & 0222) == 0; }

internal::OpenResult Refused(internal::OpenResult& result, int error, int hostErrno) {
  result.Error = error;
  result.HostErrno = hostErrno;
  return std::move(result);
}

}  // namespace

internal::OpenResult internal::OpenExisting(std::string_view dosName, bool forWriting,
                                            File& file) {
  OpenResult result;
  result.Name = ResolveDosName(dosName);
  const ResolvedName& name = result.Name;
  if (name.Error != 0) return Refused(result, name.Error, 0);
  if (!name.Exists) return Refused(result, kFileNotFound, 0);
  const internal::Pending* pending = internal::FindPending(name.HostPath);
  const std::string& path = pending != nullptr ? pending->TempPath : name.HostPath;
  const HostOperation operation = forWriting ? HostOperation::OpenForWriting : HostOperation::Open;
  int fd = open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0 && errno == EISDIR) return Refused(result, kAccessDenied, EISDIR);
  if (fd < 0) return Refused(result, DosErrorFromHost(errno, operation), errno);
  struct stat info;
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    return Refused(result, DosErrorFromHost(error, HostOperation::Open), error);
  }
  int refusal = 0;
  if (S_ISDIR(info.st_mode)) refusal = EISDIR;
  if (refusal == 0 && forWriting && ReadOnlyAttribute(info.st_mode)) refusal = -1;
  if (refusal != 0) {
    close(fd);
    result.ReadOnly = refusal < 0;
    return Refused(result, kAccessDenied, refusal > 0 ? refusal : 0);
  }
  if (pending == nullptr) internal::NoteEntryMode(name.HostPath, info.st_mode);
  file = File();
  file.Fd = fd;
  file.DosName = dosName;
  file.HostPath = name.HostPath;
  file.Size = static_cast<int64_t>(info.st_size);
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

[[noreturn]] void HostFault(HostOperation operation, const File& file, int hostErrno,
                            const Site& where) {
  FileError(DosErrorFromHost(hostErrno, operation), FileFaultOf(operation, file, hostErrno),
            where);
}

// Copies what the window holds at the position; returns how many bytes.
size_t TakeFromWindow(File& file, uint8_t* out, size_t wanted) {
  const int64_t windowEnd = file.WindowStart + static_cast<int64_t>(file.Window.size());
  if (file.Offset < file.WindowStart || file.Offset >= windowEnd) return 0;
  const size_t at = static_cast<size_t>(file.Offset - file.WindowStart);
  const size_t count = std::min(wanted, file.Window.size() - at);
  std::memcpy(out, file.Window.data() + at, count);
  file.Offset += static_cast<int64_t>(count);
  return count;
}

// Reads up to `wanted` bytes at the position into `out`, through the window: fewer only at
// the end of the file. 0 or the host's errno.
int ReadThrough(File& file, uint8_t* out, size_t wanted, size_t& got) {
  internal::PutGathered(file);   // a read after a write sees it
  got = 0;
  while (got < wanted) {
    if (size_t taken = TakeFromWindow(file, out + got, wanted - got)) {
      got += taken;
      continue;
    }
    const size_t left = wanted - got;
    const int64_t rest = std::max<int64_t>(file.Size - file.Offset, 0);
    const size_t fetch = std::max(left, std::min(kReadWindow, static_cast<size_t>(rest)));
    int hostErrno = 0;
    size_t came = 0;
    // A read of a window or more, or of all that is left, goes straight to its place: a
    // window would only copy it once more.
    if (left >= kReadWindow || left >= static_cast<size_t>(rest)) {
      came = internal::ReadAt(file.Fd, out + got, left, file.Offset, hostErrno);
      file.Offset += static_cast<int64_t>(came);
      got += came;
    } else {
      file.Window.resize(fetch);
      came = internal::ReadAt(file.Fd, file.Window.data(), fetch, file.Offset, hostErrno);
      file.Window.resize(came);
      file.WindowStart = file.Offset;
    }
    if (hostErrno != 0) return hostErrno;
    if (came == 0) break;
  }
  // A window read to the end of the file is given back: a file is read once, in order.
  if (!file.Window.empty() && file.Offset >= file.Size &&
      file.WindowStart + static_cast<int64_t>(file.Window.size()) <= file.Offset)
    std::vector<uint8_t>().swap(file.Window);
  return 0;
}

}  // namespace

namespace {

// Follows the content of a created file as a piece written at `start` reaches the host:
// length and CRC while it is written front to back, torn (read back at the commit) else.
void NoteContent(File& file, int64_t start, std::span<const uint8_t> piece) {
  if (file.ContentTorn || start != file.ContentLength) {
    file.ContentTorn = true;
    return;
  }
  file.ContentCrc = ExtendContentCrc(file.ContentCrc, piece);
  file.ContentLength += static_cast<int64_t>(piece.size());
}

}  // namespace

// Puts the gathered bytes on the host. A failure is told at the call site of the Write
// whose bytes did not reach the file, as it would have been had that Write gone out at
// once.
void internal::PutGathered(File& file) {
  if (file.Gathered.empty()) return;
  size_t done = 0;
  if (int error = internal::WriteAt(file.Fd, file.Gathered.data(), file.Gathered.size(),
                                    file.GatheredStart, done)) {
    Site where = file.GatheredWrites.back().Where;
    for (const File::GatheredWrite& write : file.GatheredWrites) {
      if (write.End > done) {
        where = write.Where;
        break;
      }
    }
    HostFault(HostOperation::Write, file, error, where);
  }
  if (!file.TempPath.empty()) NoteContent(file, file.GatheredStart, file.Gathered);
  file.Gathered.clear();
  file.GatheredWrites.clear();
}

namespace internal {

size_t ReadAt(int fd, uint8_t* data, size_t size, int64_t offset, int& hostErrno) {
  size_t done = 0;
  hostErrno = 0;
  while (done < size) {
    ssize_t got = pread(fd, data + done, size - done, static_cast<off_t>(offset) +
                                                          static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      hostErrno = errno;
      break;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

int WriteAt(int fd, const uint8_t* data, size_t size, int64_t offset, size_t& done) {
  done = 0;
  while (done < size) {
    int seamErrno = 0;
    if (WriteSeamFails(seamErrno)) return seamErrno;
    ssize_t put = pwrite(fd, data + done, size - done, static_cast<off_t>(offset) +
                                                           static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    done += static_cast<size_t>(put);
  }
  return 0;
}

bool WriteSeamFails(int& hostErrno) {
  if (failingWrites <= 0) return false;
  --failingWrites;
  hostErrno = failingErrno;
  return true;
}

}  // namespace internal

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
    internal::WithdrawTemp(file.TempSlot);
    file.TempSlot = -1;
    file.TempPath.clear();
  }
  file.Gathered.clear();
  file.GatheredWrites.clear();
}

}  // namespace

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    DropUnfinished(*this);
    Fd = std::exchange(other.Fd, -1);
    DosName = std::move(other.DosName);
    HostPath = std::move(other.HostPath);
    TempPath = std::exchange(other.TempPath, {});
    TempSlot = std::exchange(other.TempSlot, -1);
    Size = other.Size;
    Offset = other.Offset;
    Window = std::move(other.Window);
    WindowStart = other.WindowStart;
    Gathered = std::exchange(other.Gathered, {});
    GatheredStart = other.GatheredStart;
    GatheredWrites = std::exchange(other.GatheredWrites, {});
    ContentCrc = other.ContentCrc;
    ContentLength = other.ContentLength;
    ContentTorn = other.ContentTorn;
  }
  return *this;
}

File::~File() { DropUnfinished(*this); }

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
  std::optional<mode_t> oldMode = internal::KnownEntryMode(name.HostPath);
  if (!oldMode && name.Exists) {
    struct stat info;
    if (stat(name.HostPath.c_str(), &info) == 0) oldMode = info.st_mode;
  }
  if (oldMode && S_ISDIR(*oldMode))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Create, dosName, name, EISDIR),
              where);
  if (oldMode && ReadOnlyAttribute(*oldMode))
    FileError(kAccessDenied, internal::NameFault(HostOperation::Create, dosName, name), where);
  File file;
  file.DosName = dosName;
  file.HostPath = name.HostPath;
  int fd = CreateTemporary(name.HostPath, file.TempPath);
  if (fd < 0)
    FileError(DosErrorFromHost(errno, HostOperation::Create),
              internal::NameFault(HostOperation::Create, dosName, name, errno), where);
  // The new file keeps the old one's permission bits.
  if (oldMode && (*oldMode & 07777) != CreatedMode()) fchmod(fd, *oldMode & 07777);
  file.Fd = fd;
  file.TempSlot = internal::PublishTemp(file.TempPath);
  return file;
}

int64_t FileSize(const File& file, const Site& where) {
  if (file.Fd < 0) HostFault(HostOperation::Seek, file, EBADF, where);
  return file.Size;
}

void Seek(File& file, int64_t offset, const Site& where) {
  if (file.Fd < 0 || offset < 0)
    HostFault(HostOperation::Seek, file, file.Fd < 0 ? EBADF : EINVAL, where);
  file.Offset = offset;
}

size_t ReadSome(File& file, std::span<uint8_t> buffer, const Site& where) {
  size_t got = 0;
  if (int hostErrno = ReadThrough(file, buffer.data(), buffer.size(), got))
    HostFault(HostOperation::Read, file, hostErrno, where);
  return got;
}

int TryReadExact(File& file, std::span<uint8_t> buffer, int* hostErrno) {
  size_t got = 0;
  if (int error = ReadThrough(file, buffer.data(), buffer.size(), got)) {
    if (hostErrno != nullptr) *hostErrno = error;
    return DosErrorFromHost(error, HostOperation::Read);
  }
  return got == buffer.size() ? 0 : kReadPastEnd;
}

void ReadExact(File& file, std::span<uint8_t> buffer, const Site& where) {
  const int64_t start = file.Offset;
  size_t got = 0;
  const int hostErrno = ReadThrough(file, buffer.data(), buffer.size(), got);
  if (hostErrno == 0 && got == buffer.size()) return;
  FileFault fault = FileFaultOf(HostOperation::Read, file, hostErrno);
  fault.Position = start;
  fault.Wanted = buffer.size();
  FileError(hostErrno != 0 ? DosErrorFromHost(hostErrno, HostOperation::Read) : kReadPastEnd,
            fault, where);
}

std::vector<uint8_t> ReadWholeFile(File& file, const Site& where) {
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(file.Size - file.Offset, 0)));
  size_t got = ReadSome(file, bytes, where);
  bytes.resize(got);
  // A file that grew since it was opened is read on to its new end.
  uint8_t more[16384];
  while (size_t extra = ReadSome(file, more, where)) bytes.insert(bytes.end(), more, more + extra);
  return bytes;
}

void Write(File& file, std::span<const uint8_t> data, const Site& where) {
  if (data.empty()) return;
  if (file.Fd < 0) HostFault(HostOperation::Write, file, EBADF, where);
  file.Window.clear();
  if (!file.Gathered.empty() &&
      file.GatheredStart + static_cast<int64_t>(file.Gathered.size()) != file.Offset)
    internal::PutGathered(file);
  if (file.Gathered.empty() && data.size() >= kStraightWrite) {
    // Nothing to join it to: it goes to the host at once, without a copy.
    size_t done = 0;
    if (int error = internal::WriteAt(file.Fd, data.data(), data.size(), file.Offset, done))
      HostFault(HostOperation::Write, file, error, where);
    if (!file.TempPath.empty()) NoteContent(file, file.Offset, data);
    file.Offset += static_cast<int64_t>(data.size());
    file.Size = std::max(file.Size, file.Offset);
    return;
  }
  if (file.Gathered.empty()) file.GatheredStart = file.Offset;
  file.Gathered.insert(file.Gathered.end(), data.begin(), data.end());
  file.GatheredWrites.push_back({file.Gathered.size(), where});
  file.Offset += static_cast<int64_t>(data.size());
  file.Size = std::max(file.Size, file.Offset);
  if (file.Gathered.size() >= kGatherLimit) internal::PutGathered(file);
}

void Close(File& file, const Site& where) {
  if (file.Fd < 0) return;
  internal::PutGathered(file);
  int fd = std::exchange(file.Fd, -1);
  if (file.TempPath.empty()) {
    if (close(fd) != 0) HostFault(HostOperation::Close, file, errno, where);
    return;
  }
  std::string temp = std::exchange(file.TempPath, {});
  if (fdatasync(fd) != 0 || close(fd) != 0) HostFault(HostOperation::Close, file, errno, where);
  if (rename(temp.c_str(), file.HostPath.c_str()) != 0)
    HostFault(HostOperation::Rename, file, errno, where);
  internal::WithdrawTemp(std::exchange(file.TempSlot, -1));
  internal::NoteEntryAdded(file.HostPath);
  internal::DropPending(file.HostPath);
  internal::SyncFolder(internal::FolderOf(file.HostPath), file.DosName, file.HostPath, where);
}

bool CloseAsNew(File& file, const Site& where) {
  if (file.Fd < 0 || file.TempPath.empty()) HostFault(HostOperation::Close, file, EBADF, where);
  internal::PutGathered(file);
  if (fdatasync(file.Fd) != 0) HostFault(HostOperation::Close, file, errno, where);
  if (close(std::exchange(file.Fd, -1)) != 0) HostFault(HostOperation::Close, file, errno, where);
  if (renameat2(AT_FDCWD, file.TempPath.c_str(), AT_FDCWD, file.HostPath.c_str(),
                RENAME_NOREPLACE) != 0) {
    if (errno != EEXIST) HostFault(HostOperation::Rename, file, errno, where);
    DropUnfinished(file);
    return false;
  }
  file.TempPath.clear();
  internal::WithdrawTemp(std::exchange(file.TempSlot, -1));
  internal::NoteEntryAdded(file.HostPath);
  internal::SyncFolder(internal::FolderOf(file.HostPath), file.DosName, file.HostPath, where);
  return true;
}

void CloseQuietly(File& file) { DropUnfinished(file); }

}  // namespace dos
