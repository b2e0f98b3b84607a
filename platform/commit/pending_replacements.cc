// The replacements that were closed but not yet put in place, and the cleanup that
// removes their temporary files when a run ends without committing them.
#include "platform/commit/pending_replacements.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/commit/pending_index.h"
#include "platform/commit/temp_table.h"
#include "platform/host/host_paths.h"
#include "platform/stop/dos_errors.h"

namespace dos::internal {

namespace {

std::vector<Pending>& PendingList() {
  static std::vector<Pending> list;
  return list;
}

// Never destroyed: the exit handler and the error stop may still ask it.
PendingIndex& Index() {
  static PendingIndex* index = new PendingIndex;
  return *index;
}

// Gives up a pending replacement: its temporary file goes.
void Forget(Pending& pending) {
  unlink(pending.TempPath.c_str());
  if (pending.Fd >= 0) close(pending.Fd);
  pending.Fd = -1;
  WithdrawTemp(std::exchange(pending.TempSlot, -1));
}

// Nothing the run had not finished stays behind: every temporary file in the table (open
// or pending) and every pending replacement goes.
void RemoveUnfinished() {
  RemoveTemporaryFiles();
  DiscardPending();
}

}  // namespace

void WatchTheEnd() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  PendingList();  // built before the handler is registered, so destroyed after it ran
  SetFileCleanup(RemoveUnfinished);
  // A process that ends without Exit or the error stop (a return from main) takes no
  // temporary file with it either.
  std::atexit(RemoveUnfinished);
}

const Pending* FindPending(std::string_view targetPath) {
  std::optional<size_t> at = Index().ByTarget(targetPath);
  return at ? &PendingList()[*at] : nullptr;
}

const Pending* FindPendingInFolder(std::string_view folder, std::string_view name) {
  std::optional<size_t> at = Index().InFolder(folder, name);
  return at ? &PendingList()[*at] : nullptr;
}

void AddPending(Pending added) {
  WatchTheEnd();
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

void DiscardPending() {
  for (Pending& pending : PendingList()) Forget(pending);
  ClearPendingFiles();
}

std::vector<Pending>& PendingFiles() { return PendingList(); }

// Nothing to do (and nothing built) while the list is empty, as in the error stop of a
// run that had no replacement.
void ClearPendingFiles() {
  if (PendingList().empty()) return;
  PendingList().clear();
  Index().Clear();
}

bool IsOwnTemp(std::string_view tempName) {
  // The counter in a temporary's name is this process's own, so the name alone tells.
  if (IsPublishedTemp(tempName)) return true;
  for (const Pending& pending : PendingList())
    if (BaseNameOf(pending.TempPath) == tempName) return true;
  return false;
}

}  // namespace dos::internal
