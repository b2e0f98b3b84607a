// Files created anew replace the old ones only when complete: the new content goes to a
// temporary file in the same folder, which is renamed over the old name at the end.
// A run that replaces many files keeps them pending, then flushes them all, names them
// all in the intent record and renames them all: until the record is whole a failure
// leaves every old file as it was, and once it is whole every new file goes in place,
// by this run or by the next start.
#include "platform/files/replacements.h"

#include <signal.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/commit/commit_flush.h"
#include "platform/commit/commit_participant.h"
#include "platform/commit/commit_recovery.h"
#include "platform/commit/intent_record.h"
#include "platform/commit/pending_replacements.h"
#include "platform/commit/temp_table.h"
#include "platform/files/replacements_testing.h"
#include "platform/host/standard_output.h"
#include "platform/host/test_seams.h"

namespace dos {

namespace {

// Holds back the asynchronous ending signals while a commit runs: a commit is finished,
// not cut.
class SignalHold {
 public:
  SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM,
                    SIGPROF, SIGPWR}) {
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

}  // namespace

namespace {

// A created file's temporary handed to the pending replacements; its content is read back
// at the flush when it was `writtenElsewhere` (not through the File).
void KeepPending(File& file, bool writtenElsewhere, const Site& where) {
  if (!file.IsCreated()) {
    Close(file, where);
    return;
  }
  HandedTemporary temp = file.HandOverTemporary();
  internal::AddPending({file.HostPath(), std::move(temp.Path), temp.Fd.Release(), temp.Slot,
                        file.DosName(), temp.ContentCrc, temp.ContentLength,
                        temp.ContentTorn || writtenElsewhere});
}

}  // namespace

void CloseDeferred(File& file, const Site& where) { KeepPending(file, false, where); }

void CloseDeferredWrittenElsewhere(File& file, const Site& where) {
  KeepPending(file, true, where);
}

namespace {

// Puts every pending file's content and folder entry on the disk and gives, in their
// order, the entries that rename them into place and their DOS names.
void FlushForPlacing(std::vector<internal::Pending>& pending, std::vector<IntentEntry>& entries,
                     std::vector<std::string>& dosNames, const Site& where) {
  internal::FlushPendingFiles(pending, where);
  internal::ReachCommitStep(CommitStep::Flushed, 0);
  for (const internal::Pending& file : pending) {
    entries.push_back({file.TempPath, file.TargetPath, static_cast<uint64_t>(file.ContentLength),
                       file.ContentCrc});
    dosNames.push_back(file.DosName);
  }
}

}  // namespace

void CommitReplacements(const Site& where) {
  std::vector<internal::Pending>& pending = internal::PendingFiles();
  if (pending.empty()) return;
  // Every new content and every folder entry of a temporary is on the disk before the
  // record that names them: a power loss can't leave a record whose files are gone.
  IntentRecord record;
  std::vector<std::string> dosNames;
  FlushForPlacing(pending, record.Entries, dosNames, where);
  SignalHold hold;
  // What commits with the files is on the disk before the record that decides them; a
  // stop here leaves the old files, and the next start gives that part up again.
  const CommitParticipant& participant = CurrentCommitParticipant();
  if (participant.BeforeRecord != nullptr) participant.BeforeRecord(record);
  internal::WriteIntentRecord(record, where);
  internal::ReachCommitStep(CommitStep::RecordWhole, 0);
  // The new state is decided: from here on the temporary files belong to the record, and
  // no stop or signal of this run removes them.
  for (internal::Pending& file : pending) internal::WithdrawTemp(std::exchange(file.TempSlot, -1));
  internal::ClearPendingFiles();
  internal::ApplyIntentEntries(record.Entries, /*skipRenamed=*/false, where, dosNames);
  internal::RemoveIntentRecord(where);
  if (participant.AfterCommit != nullptr) participant.AfterCommit();
}

void PlaceReplacements(const Site& where) {
  std::vector<internal::Pending>& pending = internal::PendingFiles();
  if (pending.empty()) return;
  std::vector<IntentEntry> entries;
  std::vector<std::string> dosNames;
  FlushForPlacing(pending, entries, dosNames, where);
  SignalHold hold;
  // A renamed temporary is no longer this run's to remove; the others still are.
  internal::ApplyIntentEntries(entries, /*skipRenamed=*/false, where, dosNames, [&](size_t k) {
    internal::WithdrawTemp(std::exchange(pending[k].TempSlot, -1));
  });
  internal::ClearPendingFiles();
}

void DiscardReplacements() { internal::DiscardPending(); }

size_t PendingReplacementCount() { return internal::PendingFiles().size(); }

}  // namespace dos
