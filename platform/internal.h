// What the platform's own files share with each other and nobody else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/intent_record.h"

namespace dos::internal {

// Temporary files of replacements carry this prefix; name lookups pass over them.
constexpr std::string_view kTempPrefix = ".kvx~";
bool IsTempName(std::string_view name);

// A replacement that was closed but not yet put in place.
struct Pending {
  std::string TargetPath;   // the host path it will replace or create
  std::string TempPath;     // where its content is now
};

// The pending replacement for a target path, or nullptr.
const Pending* FindPending(std::string_view targetPath);
// The pending replacement in `folder` whose file name equals `name` without regard to
// ASCII case (exact first), or nullptr.
const Pending* FindPendingInFolder(std::string_view folder, std::string_view name);
void AddPending(std::string targetPath, std::string tempPath);
void DropPending(std::string_view targetPath);

// Temporary files of creations still open; removed by the error stop.
void TrackOpenTemp(const std::string& tempPath);
void ForgetOpenTemp(const std::string& tempPath);
void RemoveTemporaryFiles();

// Host errno of the failing call, after the write seam has had its say.
bool WriteSeamFails(int& hostErrno);

// Flushes a folder's entries to the disk; a failure is the run-time error stop.
void SyncFolder(const std::string& folder, const Site& where);

// The steps of a commit (commit_recovery.cc). WriteIntentRecord flushes korvan.int and
// the working folder, and on a failure removes what it wrote before the error stop.
void WriteIntentRecord(const IntentRecord& record, const Site& where);
void RemoveIntentRecord(const Site& where);
// Renames each entry into place, then flushes every folder that changed. With
// `skipRenamed`, an entry whose temporary file is gone counts as renamed already.
void ApplyIntentEntries(const std::vector<IntentEntry>& entries, bool skipRenamed,
                        const Site& where);

// The hook of SetCommitStepHookForTesting, if any.
void ReachCommitStep(CommitStep step, size_t renames);

std::string FolderOf(std::string_view hostPath);
std::string BaseNameOf(std::string_view hostPath);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace dos::internal
