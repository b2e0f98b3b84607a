// korvan.int on the disk: writing and removing it around a commit, and finishing or
// discarding the commit of a run that ended half-way.
#include "platform/commit/commit_recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/commit/content_crc.h"
#include "platform/commit/flushes_at_once.h"
#include "platform/commit/intent_record.h"
#include "platform/host/folder_listings.h"
#include "platform/host/host_io.h"
#include "platform/host/host_paths.h"
#include "platform/host/test_seams.h"
#include "platform/stop/error_report.h"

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

// Where an entry of a whole record stands.
enum class EntryState {
  Waiting,  // its temporary is there and whole: to be renamed
  Done,     // its temporary is gone and the target has the new content
  Missing,  // its temporary is gone, and the target lacks the new content
  Damaged,  // its temporary is there without the content the record names
};

struct Content {
  uint64_t Length = 0;
  uint32_t Crc = 0;
};

// The length and CRC of a file read whole; nullopt when it is not there. Any other
// failure is the error stop.
std::optional<Content> ContentOf(const std::string& path, const Site& where) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Open), where);
  std::vector<uint8_t> piece(65536);
  Content content;
  for (;;) {
    int hostErrno = 0;
    const size_t got = internal::ReadAt(fd, piece.data(), piece.size(),
                                        static_cast<int64_t>(content.Length), hostErrno);
    if (hostErrno != 0) RunTimeError(DosErrorFromHost(hostErrno, HostOperation::Read), where);
    content.Crc = ExtendContentCrc(content.Crc, std::span(piece).first(got));
    content.Length += got;
    if (got < piece.size()) break;
  }
  close(fd);
  return content;
}

bool HoldsNewContent(const std::optional<Content>& content, const IntentEntry& entry) {
  return content && content->Length == entry.Length && content->Crc == entry.Crc;
}

EntryState StateOf(const IntentEntry& entry, bool proven, const Site& where) {
  if (!proven) {  // the earlier layout: a temporary that is gone was renamed
    struct stat info;
    return lstat(entry.TempPath.c_str(), &info) == 0 ? EntryState::Waiting : EntryState::Done;
  }
  if (std::optional<Content> temp = ContentOf(entry.TempPath, where))
    return HoldsNewContent(temp, entry) ? EntryState::Waiting : EntryState::Damaged;
  return HoldsNewContent(ContentOf(entry.TargetPath, where), entry) ? EntryState::Done
                                                                    : EntryState::Missing;
}

// The stop over a record whose new state can be neither finished nor given up.
[[noreturn]] void StopOverMixedState(const IntentEntry& lost, EntryState state, size_t done,
                                     size_t entries, const Site& where) {
  const std::string temp = internal::BaseNameOf(lost.TempPath);
  const std::string report =
      "can't finish the interrupted commit of " + ShownHostPath(kIntentRecordName) +
      ": the new content of " + ShownHostPath(lost.TargetPath) + " is lost (its temporary " + temp +
      (state == EntryState::Missing ? " is missing" : " is damaged") + "), while " +
      std::to_string(done) + " of the " + std::to_string(entries) +
      " files it names already have their new content: the folders hold a mix of two runs"
      " -- nothing was changed; restore them from a backup";
  RunTimeError(state == EntryState::Missing ? kFileNotFound : kHardwareFailure, report, where);
}

// Finishes a whole record, gives it up while nothing of it is in place, or stops.
void FinishRecord(const IntentRecord& record, const Site& where) {
  size_t done = 0;
  const IntentEntry* lost = nullptr;
  EntryState lostState = EntryState::Waiting;
  for (const IntentEntry& entry : record.Entries) {
    const EntryState state = StateOf(entry, record.Proven, where);
    done += state == EntryState::Done;
    if (lost == nullptr && (state == EntryState::Missing || state == EntryState::Damaged)) {
      lost = &entry;
      lostState = state;
    }
  }
  if (lost == nullptr) {
    internal::ApplyIntentEntries(record.Entries, /*skipRenamed=*/true, where);
  } else if (done == 0) {  // no rename happened: the old state stands whole
    for (const IntentEntry& entry : record.Entries) unlink(entry.TempPath.c_str());
  } else {
    StopOverMixedState(*lost, lostState, done, record.Entries.size(), where);
  }
  internal::RemoveIntentRecord(where);
}

// Flushes the record's data and the working folder's entry for it at once (both must be
// on the disk before the first rename, in either order: a record whose entry got there
// without its data is torn, and so never acted on), and closes the record. Returns 0 or
// the host errno, the record's before the folder's.
int FlushRecordAndItsEntry(int fd) {
  const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int openError = folder < 0 ? errno : 0;
  FlushJob jobs[] = {{fd, true, 0}, {folder, false, 0}};
  FlushAtOnce(std::span(jobs).first(folder < 0 ? 1 : 2));
  int error = jobs[0].Error;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = folder < 0 ? openError : jobs[1].Error;
  if (folder >= 0 && close(folder) != 0 && error == 0) error = errno;
  return error;
}

// A folder that got renamed entries, and one file renamed into it (its DOS name and host
// path), which the error stop of the folder's flush names.
using RenamedInto = std::map<std::string, std::pair<std::string, std::string>>;

// Flushes every folder that got a renamed entry, all at once; the first failure, in the
// folders' order, is the error stop.
void SyncFoldersAtOnce(const RenamedInto& folders, const Site& where) {
  std::vector<FlushJob> jobs;
  for (const auto& [folder, file] : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) HostFileError(HostOperation::Close, file.first, file.second, errno, where);
    jobs.push_back({fd, false, 0});
  }
  FlushAtOnce(jobs);
  const std::pair<std::string, std::string>* failed = nullptr;
  int failure = 0;
  size_t k = 0;
  for (const auto& [folder, file] : folders) {
    int error = jobs[k].Error;
    if (close(jobs[k++].Fd) != 0 && error == 0) error = errno;
    if (error == 0 || failed != nullptr) continue;
    failed = &file;
    failure = error;
  }
  if (failed != nullptr)
    HostFileError(HostOperation::Close, failed->first, failed->second, failure, where);
}

}  // namespace

bool TargetHoldsNewContent(const IntentEntry& entry, const Site& where) {
  return HoldsNewContent(ContentOf(entry.TargetPath, where), entry);
}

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
  if (error == 0) {
    error = FlushRecordAndItsEntry(fd);
  } else {
    close(fd);
  }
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
                        const Site& where, const std::vector<std::string>& dosNames,
                        const std::function<void(size_t)>& renamed) {
  RenamedInto folders;
  size_t renames = 0;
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
    if (renamed) renamed(k);
    folders.try_emplace(FolderOf(entry.TargetPath), dosName, entry.TargetPath);
    ReachCommitStep(CommitStep::Renamed, ++renames);
  }
  SyncFoldersAtOnce(folders, where);
}

}  // namespace internal

IntentState InspectIntentRecord() {
  std::vector<uint8_t> bytes;
  switch (ReadIntentFile(bytes, Site::current())) {
    case ReadOutcome::Absent:
      return IntentState::None;
    case ReadOutcome::TooLarge:
      return IntentState::Torn;
    case ReadOutcome::Read:
      break;
  }
  return DecodeIntentRecord(bytes) ? IntentState::Whole : IntentState::Torn;
}

void RecoverInterruptedCommit() {
  const Site where = Site::current();
  std::vector<uint8_t> bytes;
  switch (ReadIntentFile(bytes, where)) {
    case ReadOutcome::Absent:
      return;
    case ReadOutcome::TooLarge:
      internal::RemoveIntentRecord(where);
      return;
    case ReadOutcome::Read:
      break;
  }
  if (std::optional<IntentRecord> record = DecodeIntentRecord(bytes)) {
    FinishRecord(*record, where);
  } else {
    DiscardTornRecord(bytes, where);
  }
}

}  // namespace dos
