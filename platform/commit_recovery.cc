// korvan.int on the disk: writing and removing it around a commit, and finishing or
// discarding the commit of a run that ended half-way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <utility>

#include "platform/error_report.h"
#include "platform/intent_record.h"
#include "platform/internal.h"

namespace dos {

namespace {

// A record larger than this was never written by the suite; it is not read.
constexpr off_t kLargestIntentRecord = off_t{16} << 20;

enum class ReadOutcome { Absent, Read, TooLarge };

// The stop of a failed call on korvan.int, named as every file stop is.
[[noreturn]] void IntentFileError(HostOperation operation, int hostErrno, const Site& where) {
  HostFileError(operation, kIntentRecordName, kIntentRecordName, hostErrno, where);
}

// Reads korvan.int whole. Its absence is an answer; any other failure is the error stop.
ReadOutcome ReadIntentFile(std::vector<uint8_t>& bytes, const Site& where) {
  int fd = open(kIntentRecordName, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return ReadOutcome::Absent;
  if (fd < 0) IntentFileError(HostOperation::Open, errno, where);
  struct stat info;
  if (fstat(fd, &info) != 0) IntentFileError(HostOperation::Read, errno, where);
  if (info.st_size > kLargestIntentRecord) {
    close(fd);
    return ReadOutcome::TooLarge;
  }
  bytes.assign(static_cast<size_t>(info.st_size), 0);
  int hostErrno = 0;
  const size_t done = internal::ReadAt(fd, bytes.data(), bytes.size(), 0, hostErrno);
  if (hostErrno != 0) IntentFileError(HostOperation::Read, hostErrno, where);
  bytes.resize(done);
  if (close(fd) != 0) IntentFileError(HostOperation::Close, errno, where);
  return ReadOutcome::Read;
}

// Gives up a record that was never acted on: the temporary files it names go, then it.
void DiscardTornRecord(std::span<const uint8_t> bytes, const Site& where) {
  for (const IntentEntry& entry : SalvageIntentEntries(bytes)) unlink(entry.TempPath.c_str());
  internal::RemoveIntentRecord(where);
}

// Flushes a folder's entries: 0 or the host errno of the open, fsync or close.
int SyncFolderEntries(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fsync(fd) != 0 ? errno : 0;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

namespace internal {

void SyncFolder(const std::string& folder, std::string_view dosName, std::string_view hostPath,
                const Site& where) {
  if (int error = SyncFolderEntries(folder))
    HostFileError(HostOperation::Close, dosName, hostPath, error, where);
}

void WriteIntentRecord(const IntentRecord& record, const Site& where) {
  int fd = open(kIntentRecordName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) IntentFileError(HostOperation::Create, errno, where);
  const std::vector<uint8_t> bytes = EncodeIntentRecord(record);
  size_t written = 0;
  int error = internal::WriteAt(fd, bytes.data(), bytes.size(), 0, written);
  const HostOperation failed = error != 0 ? HostOperation::Write : HostOperation::Close;
  if (error == 0 && fdatasync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = SyncFolderEntries(".");
  if (error != 0) {
    // Not known to be whole, so never to be acted on: no rename has happened yet.
    unlink(kIntentRecordName);
    IntentFileError(failed, error, where);
  }
  NoteEntryAdded(kIntentRecordName);
}

void RemoveIntentRecord(const Site& where) {
  if (unlink(kIntentRecordName) != 0 && errno != ENOENT)
    IntentFileError(HostOperation::Close, errno, where);
  NoteEntryRemoved(kIntentRecordName);
  SyncFolder(".", kIntentRecordName, kIntentRecordName, where);
}

void ApplyIntentEntries(const std::vector<IntentEntry>& entries, bool skipRenamed,
                        const Site& where, const std::vector<std::string>& dosNames) {
  std::map<std::string, std::pair<std::string, std::string>> folders;  // -> a file in it
  size_t renamed = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const IntentEntry& entry = entries[k];
    const std::string dosName = k < dosNames.size() ? dosNames[k] : BaseNameOf(entry.TargetPath);
    if (skipRenamed) {
      struct stat info;
      if (lstat(entry.TempPath.c_str(), &info) != 0) {
        if (errno == ENOENT) continue;
        HostFileError(HostOperation::Rename, dosName, entry.TargetPath, errno, where);
      }
    }
    if (rename(entry.TempPath.c_str(), entry.TargetPath.c_str()) != 0)
      HostFileError(HostOperation::Rename, dosName, entry.TargetPath, errno, where);
    NoteEntryAdded(entry.TargetPath);
    folders.try_emplace(FolderOf(entry.TargetPath), dosName, entry.TargetPath);
    ReachCommitStep(CommitStep::Renamed, ++renamed);
  }
  for (const auto& [folder, file] : folders) SyncFolder(folder, file.first, file.second, where);
}

}  // namespace internal

IntentState InspectIntentRecord() {
  std::vector<uint8_t> bytes;
  switch (ReadIntentFile(bytes, Site::current())) {
    case ReadOutcome::Absent: return IntentState::None;
    case ReadOutcome::TooLarge: return IntentState::Torn;
    case ReadOutcome::Read: break;
  }
  return DecodeIntentRecord(bytes) ? IntentState::Whole : IntentState::Torn;
}

void RecoverInterruptedCommit() {
  const Site where = Site::current();
  std::vector<uint8_t> bytes;
  switch (ReadIntentFile(bytes, where)) {
    case ReadOutcome::Absent: return;
    case ReadOutcome::TooLarge: internal::RemoveIntentRecord(where); return;
    case ReadOutcome::Read: break;
  }
  if (std::optional<IntentRecord> record = DecodeIntentRecord(bytes)) {
    internal::ApplyIntentEntries(record->Entries, /*skipRenamed=*/true, where);
    internal::RemoveIntentRecord(where);
  } else {
    DiscardTornRecord(bytes, where);
  }
}

}  // namespace dos
