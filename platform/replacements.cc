// Files created anew replace the old ones only when complete: the new content goes to a
// temporary file in the same folder, which is renamed over the old name at the end.
// A run that replaces many files keeps them pending, then flushes them all, names them
// all in the intent record and renames them all: until the record is whole a failure
// leaves every old file as it was, and once it is whole every new file goes in place,
// by this run or by the next start.
#include "platform/replacements.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/error_report.h"
#include "platform/internal.h"
#include "platform/pending_index.h"
#include "platform/standard_output.h"

namespace dos {

namespace {

std::vector<internal::Pending>& PendingList() {
  static std::vector<internal::Pending> list;
  return list;
}

// Never destroyed: the exit handler and the error stop may still ask it.
internal::PendingIndex& Index() {
  static internal::PendingIndex* index = new internal::PendingIndex;
  return *index;
}

// Empties the list and its index; nothing to do (and nothing built) while both are empty,
// as in the error stop of a run that had no replacement.
void ClearPendingList() {
  if (PendingList().empty()) return;
  PendingList().clear();
  Index().Clear();
}

CommitStepHook commitStepHook = nullptr;

// The temporary files that a signal handler removes: each slot holds a path of its own,
// published whole and withdrawn before it is freed, so that a handler that interrupts the
// program anywhere walks only whole paths.
constexpr int kTempSlots = 1024;
std::atomic<char*> tempSlots[kTempSlots];
std::atomic<int> slotsInUse{0};   // slots from 0 on that may hold a path

// Holds back the asynchronous ending signals while a commit runs: a commit is finished,
// not cut.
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
  PendingList();   // built before the handler is registered, so destroyed after it ran
  std::atexit(RemoveUnfinishedAtExit);
}

// Gives up a pending replacement: its temporary file goes.
void Forget(internal::Pending& pending) {
  unlink(pending.TempPath.c_str());
  if (pending.Fd >= 0) close(pending.Fd);
  pending.Fd = -1;
  internal::WithdrawTemp(std::exchange(pending.TempSlot, -1));
}

}  // namespace

namespace internal {

int ProcessId() {
  static int pid = [] {
    pthread_atfork(nullptr, nullptr, [] { pid = getpid(); });
    return static_cast<int>(getpid());
  }();
  return pid;
}

int PublishTemp(const std::string& tempPath) {
  WatchTheExit();
  for (int slot = 0; slot < kTempSlots; ++slot) {
    if (tempSlots[slot].load() != nullptr) continue;
    char* copy = strdup(tempPath.c_str());
    if (copy == nullptr) return -1;
    tempSlots[slot].store(copy);
    if (slot >= slotsInUse.load()) slotsInUse.store(slot + 1);
    return slot;
  }
  return -1;
}

void WithdrawTemp(int slot) {
  if (slot < 0 || slot >= kTempSlots) return;
  std::free(tempSlots[slot].exchange(nullptr));
}

void RemoveTemporaryFiles() {
  for (int slot = 0; slot < slotsInUse.load(); ++slot) {
    if (char* path = tempSlots[slot].exchange(nullptr)) {
      unlink(path);
      std::free(path);
    }
  }
}

bool IsOwnTemp(std::string_view tempName) {
  // The counter in a temporary's name is this process's own, so the name alone tells.
  for (int slot = 0; slot < slotsInUse.load(); ++slot) {
    const char* path = tempSlots[slot].load();
    if (path != nullptr && BaseNameOf(path) == tempName) return true;
  }
  for (const Pending& pending : PendingList())
    if (BaseNameOf(pending.TempPath) == tempName) return true;
  return false;
}

const Pending* FindPending(std::string_view targetPath) {
  std::optional<size_t> at = Index().ByTarget(targetPath);
  return at ? &PendingList()[*at] : nullptr;
}

const Pending* FindPendingInFolder(std::string_view folder, std::string_view name) {
  std::optional<size_t> at = Index().InFolder(folder, name);
  return at ? &PendingList()[*at] : nullptr;
}

void AddPending(File& file) {
  WatchTheExit();
  Pending added{std::move(file.HostPath), std::exchange(file.TempPath, {}),
                std::exchange(file.Fd, -1),   std::exchange(file.TempSlot, -1),
                file.DosName,                 file.ContentCrc,
                file.ContentLength,           file.ContentTorn};
  file.HostPath = added.TargetPath;
  if (std::optional<size_t> at = Index().ByTarget(added.TargetPath)) {
    Pending& pending = PendingList()[*at];
    Forget(pending);
    pending = std::move(added);
    return;
  }
  PendingList().push_back(std::move(added));
  Index().Add(PendingList().back().TargetPath, PendingList().size() - 1);
}

void DropPending(std::string_view targetPath) {
  std::optional<size_t> at = Index().ByTarget(targetPath);
  if (!at) return;
  auto& list = PendingList();
  Forget(list[*at]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at));
  Index().Rebuild(list);
}

}  // namespace internal

void RemoveTemporaryFilesAfterSignal() {
  for (int slot = 0; slot < slotsInUse.load(); ++slot)
    if (const char* path = tempSlots[slot].load()) unlink(path);
  FlushStandardOutput();
}

void UseAlternateSignalStack() {
  // Static, so that it is there from the start and never freed; the handlers are small.
  static char stackArea[1 << 16];
  static bool installed = false;
  if (installed) return;
  installed = true;
  stack_t stack{};
  stack.ss_sp = stackArea;
  stack.ss_size = sizeof stackArea;
  sigaltstack(&stack, nullptr);
}

void SetCommitStepHookForTesting(CommitStepHook hook) { commitStepHook = hook; }

void internal::ReachCommitStep(CommitStep step, size_t renames) {
  if (commitStepHook != nullptr) commitStepHook(step, renames);
}

void CloseDeferred(File& file, const Site& where) {
  if (file.TempPath.empty()) {
    Close(file, where);
    return;
  }
  // The gathered bytes reach the temporary file now; its descriptor stays open for the
  // commit's flush.
  internal::PutGathered(file);
  internal::AddPending(file);
}

void CommitReplacements(const Site& where) {
  if (PendingList().empty()) return;
  // Every new content and every folder entry of a temporary is on the disk before the
  // record that names them: a power loss can't leave a record whose files are gone.
  internal::FlushPendingFiles(PendingList(), where);
  internal::ReachCommitStep(CommitStep::Flushed, 0);
  IntentRecord record;
  std::vector<std::string> dosNames;
  for (const internal::Pending& pending : PendingList()) {
    record.Entries.push_back({pending.TempPath, pending.TargetPath,
                              static_cast<uint64_t>(pending.ContentLength), pending.ContentCrc});
    dosNames.push_back(pending.DosName);
  }
  SignalHold hold;
  internal::WriteIntentRecord(record, where);
  internal::ReachCommitStep(CommitStep::RecordWhole, 0);
  // The new state is decided: from here on the temporary files belong to the record, and
  // no stop or signal of this run removes them.
  for (internal::Pending& pending : PendingList())
    internal::WithdrawTemp(std::exchange(pending.TempSlot, -1));
  ClearPendingList();
  internal::ApplyIntentEntries(record.Entries, /*skipRenamed=*/false, where, dosNames);
  internal::RemoveIntentRecord(where);
}

void DiscardReplacements() {
  for (internal::Pending& pending : PendingList()) Forget(pending);
  ClearPendingList();
}

size_t PendingReplacementCount() { return PendingList().size(); }

}  // namespace dos
