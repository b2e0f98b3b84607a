// Files created anew replace the old ones only when complete: the new content goes to a
// temporary file in the same folder, which is renamed over the old name at the end.
// A run that replaces many files keeps them pending, then flushes them all and renames
// them all, so that a failure on the way leaves every old file as it was.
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

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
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

void CommitReplacements(const Site& where) {
  auto& list = PendingList();
  for (const internal::Pending& pending : list) {
    int fd = open(pending.TempPath.c_str(), O_RDWR);
    if (fd < 0 || fdatasync(fd) != 0) {
      int error = errno;
      if (fd >= 0) close(fd);
      RunTimeError(DosErrorFromHost(error, HostOperation::Close), where);
    }
    close(fd);
  }
  std::set<std::string> folders;
  while (!list.empty()) {
    internal::Pending pending = list.front();
    if (rename(pending.TempPath.c_str(), pending.TargetPath.c_str()) != 0)
      RunTimeError(DosErrorFromHost(errno, HostOperation::Rename), where);
    {
      SignalHold hold;
      list.erase(list.begin());
    }
    folders.insert(internal::FolderOf(pending.TargetPath));
  }
  for (const std::string& folder : folders) SyncFolder(folder);
}

void DiscardReplacements() {
  SignalHold hold;
  for (const internal::Pending& pending : PendingList()) unlink(pending.TempPath.c_str());
  PendingList().clear();
}

size_t PendingReplacementCount() { return PendingList().size(); }

}  // namespace dos
