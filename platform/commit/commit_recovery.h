// The steps of a commit on the disk: korvan.int written and removed around it, the renames
// it names, and the folder flushes after them. The same steps finish, at the next start,
// a commit that a run left half-way (RecoverInterruptedCommit).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commit/intent_record.h"
#include "platform/stop/dos_errors.h"

namespace dos {

enum class IntentState { None, Whole, Torn };

// Looks at korvan.int without changing anything: none there, a whole record (a commit
// that the next start completes), or a torn one (a commit never begun). A failure to read
// it other than its absence is the run-time error stop.
IntentState InspectIntentRecord();

// Run by every program before it reads any file, under the run lock: a whole record is
// completed (each temporary file still there and whole is renamed into place, the
// folders flushed, the record removed); a torn one is discarded with the temporary files
// it names. An entry whose temporary is gone counts as renamed only when its target has
// the new content's length and CRC. When the new content of an entry is lost (a power
// loss, a temporary removed from outside): if no target has its new content yet, the
// record and its temporaries are discarded and the old state stands; otherwise the
// folders hold a mix of two states, and the program stops with the run-time error (2 for
// a missing temporary, 162 for a damaged one) and a line naming the lost file, changing
// nothing. A rename that fails stops with the run-time error and leaves the record for
// the next start.
void RecoverInterruptedCommit();
// Whether the file that `entry` replaces holds the entry's new content (its length and
// CRC); a file that is not there does not. A failure to read it is the error stop.
bool TargetHoldsNewContent(const IntentEntry& entry, const Site& where = Site::current());

}  // namespace dos

namespace dos::internal {

// Flushes a folder's entries to the disk; a failure is the run-time error stop, which
// names the file whose entry was flushed.
void SyncFolder(const std::string& folder, std::string_view dosName, std::string_view hostPath,
                const Site& where);

// Writes korvan.int and flushes it and the working folder; on a failure removes what it
// wrote before the error stop.
void WriteIntentRecord(const IntentRecord& record, const Site& where);
void RemoveIntentRecord(const Site& where);
// Renames each entry into place, then flushes every folder that changed. With
// `skipRenamed`, an entry whose temporary file is gone counts as renamed already.
// `dosNames` names the entries for the error stop; an entry without one (a commit
// finished by a later run) is named by its file name. `renamed`, when given, is told the
// index of each entry right after its rename.
void ApplyIntentEntries(const std::vector<IntentEntry>& entries, bool skipRenamed,
                        const Site& where, const std::vector<std::string>& dosNames = {},
                        const std::function<void(size_t)>& renamed = {});

}  // namespace dos::internal
