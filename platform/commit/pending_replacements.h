// The replacements that were closed but not yet put in place: a run's new files wait
// here, each in its temporary file, until the commit flushes, names and renames them all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos::internal {

// A replacement that was closed but not yet put in place. Its temporary file stays open
// until the commit flushes it.
struct Pending {
  std::string TargetPath;  // the host path it will replace or create
  std::string TempPath;    // where its content is now
  int Fd = -1;
  int TempSlot = -1;
  std::string DosName;        // as the program formed it, for the error stop
  uint32_t ContentCrc = 0;    // of the content written from the start on, one piece after
  int64_t ContentLength = 0;  // the next; ContentTorn when it was written otherwise
  bool ContentTorn = false;
};

// The pending replacement for a target path, or nullptr.
const Pending* FindPending(std::string_view targetPath);
// The pending replacement in `folder` whose file name equals `name` without regard to
// ASCII case (exact first), or nullptr.
const Pending* FindPendingInFolder(std::string_view folder, std::string_view name);
// Takes over a replacement: its temporary file, descriptor and slot. One that was pending
// for the same target already is given up.
void AddPending(Pending added);
// Gives up the pending replacement of a target, if any: its temporary file goes.
void DropPending(std::string_view targetPath);
// Gives up every pending replacement; the old files stay as they were.
void DiscardPending();

// Every pending replacement, in the order they were closed, for the commit.
std::vector<Pending>& PendingFiles();
// Empties the list once the commit has handed its temporary files to the intent record.
void ClearPendingFiles();

// Is the temporary file named `tempName` (no folder) one of this process, open or pending?
bool IsOwnTemp(std::string_view tempName);

// Makes sure that the temporary files of unfinished replacements go with the process
// however it ends: at the error stop and Exit (the file cleanup, dos_errors.h) and at a
// return from main. Called before the first temporary file is made; later calls do
// nothing.
void WatchTheEnd();

}  // namespace dos::internal
