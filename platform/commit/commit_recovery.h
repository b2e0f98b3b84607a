// The steps of a commit on the disk: korvan.int written and removed around it, the renames
// it names, and the folder flushes after them. The same steps finish, at the next start,
// a commit that a run left half-way (RecoverInterruptedCommit, intent_record.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/commit/intent_record.h"
#include "platform/stop/dos_errors.h"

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
// finished by a later run) is named by its file name.
void ApplyIntentEntries(const std::vector<IntentEntry>& entries, bool skipRenamed,
                        const Site& where, const std::vector<std::string>& dosNames = {});

}  // namespace dos::internal
