// Files created anew replace the old ones only when complete: the new content goes to a
// temporary file in the same folder, which is renamed over the old name at the end.
// A run that replaces many files keeps them pending, then flushes them all, names them
// all in the intent record and renames them all: until the record is whole a failure
// leaves every old file as it was, and once it is whole every new file goes in place,
// by this run or by the next start.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/dos.h"
#include "platform/internal.h"

namespace dos {

namespace {

std::vector<internal::Pending>& PendingList() {
  static std::vector<internal::Pending> list;
  return list;
}

CommitStepHook commitStepHook = nullptr;

std::set<std::string>& OpenTemps() {
  static std::set<std::string> temps;
  return temps;
}

// Holds back the asynchronous ending signals while a list changes, so that a handler
// that removes the temporary files never walks a list caught half-way through a change.
class SignalHold {
 public:
  SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                    SIGVTALRM, SIGPROF, SIGPWR}) {
      sigaddset(&held, sig);
    }
    sigprocmask(SIG_BLOCK, &held, &Previous);
  }
  ~SignalHold() { sigprocmask(SIG_SETMASK, &Previous, nullptr); }
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t Previous;
};

// A process that ends without Exit or the error stop (a return from main) takes no
// temporary file with it either: what was not committed is removed.
void RemoveUnfinishedAtExit() {
  internal::RemoveTemporaryFiles();
  DiscardReplacements();
}

void WatchTheExit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  PendingList();
  OpenTemps();
  std::atexit(RemoveUnfinishedAtExit);
}

// Flushes the new content of every pending replacement to the disk.
void FlushPending(const Site& where) {
  for (const internal::Pending& pending : PendingList()) {
    int fd = open(pending.TempPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
    if (fdatasync(fd) != 0) {
      int error = errno;
      close(fd);
      RunTimeError(DosErrorFromHost(error, HostOperation::Close), where);
    }
    if (close(fd) != 0) RunTimeError(DosErrorFromHost(errno, HostOperation::Close), where);
  }
}

}  // namespace

namespace internal {

const Pending* FindPending(std::string_view targetPath) {
  for (const Pending& pending : PendingList())
    if (pending.TargetPath == targetPath) return &pending;
  return nullptr;
}

const Pending* FindPendingInFolder(std::string_view folder, std::string_view name) {
  const Pending* caseMatch = nullptr;
  for (const Pending& pending : PendingList()) {
    if (FolderOf(pending.TargetPath) != folder) continue;
    std::string base = BaseNameOf(pending.TargetPath);
    if (base == name) return &pending;
    if (caseMatch == nullptr && EqualNoCase(base, name)) caseMatch = &pending;
  }
  return caseMatch;
}

void AddPending(std::string targetPath, std::string tempPath) {
  WatchTheExit();
  SignalHold hold;
  auto& list = PendingList();
  for (Pending& pending : list) {
    if (pending.TargetPath == targetPath) {
      unlink(pending.TempPath.c_str());
      pending.TempPath = std::move(tempPath);
      return;
    }
  }
  list.push_back({std::move(targetPath), std::move(tempPath)});
}

void DropPending(std::string_view targetPath) {
  SignalHold hold;
  auto& list = PendingList();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->TargetPath == targetPath) {
      unlink(it->TempPath.c_str());
      list.erase(it);
      return;
    }
  }
}

void TrackOpenTemp(const std::string& tempPath) {
  WatchTheExit();
  SignalHold hold;
  OpenTemps().insert(tempPath);
}

void ForgetOpenTemp(const std::string& tempPath) {
  SignalHold hold;
  OpenTemps().erase(tempPath);
}

void RemoveTemporaryFiles() {
  SignalHold hold;
  for (const std::string& temp : OpenTemps()) unlink(temp.c_str());
  OpenTemps().clear();
}

}  // namespace internal

void RemoveTemporaryFilesAfterSignal() {
  for (const std::string& temp : OpenTemps()) unlink(temp.c_str());
  for (const internal::Pending& pending : PendingList()) unlink(pending.TempPath.c_str());
}

void SetCommitStepHookForTesting(CommitStepHook hook) { commitStepHook = hook; }

void internal::ReachCommitStep(CommitStep step, size_t renames) {
  if (commitStepHook != nullptr) commitStepHook(step, renames);
}

void CommitReplacements(const Site& where) {
  if (PendingList().empty()) return;
  FlushPending(where);
  internal::ReachCommitStep(CommitStep::Flushed, 0);
  IntentRecord record;
  for (const internal::Pending& pending : PendingList())
    record.Entries.push_back({pending.TempPath, pending.TargetPath});
  // The ending signals wait until the commit is through: a commit is finished, not cut.
  SignalHold hold;
  internal::WriteIntentRecord(record, where);
  internal::ReachCommitStep(CommitStep::RecordWhole, 0);
  // The new state is decided: from here on the temporary files belong to the record, and
  // no stop or signal of this run removes them.
  PendingList().clear();
  internal::ApplyIntentEntries(record.Entries, /*skipRenamed=*/false, where);
  internal::RemoveIntentRecord(where);
}

void DiscardReplacements() {
  SignalHold hold;
  for (const internal::Pending& pending : PendingList()) unlink(pending.TempPath.c_str());
  PendingList().clear();
}

size_t PendingReplacementCount() { return PendingList().size(); }

}  // namespace dos
