// What the platform's own files share with each other and nobody else.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/intent_record.h"
#include "platform/replacements.h"

namespace dos::internal {

// Temporary files of replacements carry this prefix; name lookups pass over them.
constexpr std::string_view kTempPrefix = ".kvx~";
bool IsTempName(std::string_view name);

// A replacement that was closed but not yet put in place. Its temporary file stays open
// until the commit flushes it.
struct Pending {
  std::string TargetPath;   // the host path it will replace or create
  std::string TempPath;     // where its content is now
  int Fd = -1;
  int TempSlot = -1;
  std::string DosName;      // as the program formed it, for the error stop
  uint32_t ContentCrc = 0;  // of the content written from the start on, one piece after
  int64_t ContentLength = 0;  // the next; ContentTorn when it was written otherwise
  bool ContentTorn = false;
};

// The pending replacement for a target path, or nullptr.
const Pending* FindPending(std::string_view targetPath);
// The pending replacement in `folder` whose file name equals `name` without regard to
// ASCII case (exact first), or nullptr.
const Pending* FindPendingInFolder(std::string_view folder, std::string_view name);
// Takes over a created file's temporary file, its descriptor and its slot.
void AddPending(File& file);
void DropPending(std::string_view targetPath);

// The table of temporary files that the error stop and the signal handlers remove: a
// fixed set of slots that a handler can walk while the program is anywhere. -1 when the
// table is full (the file is then removed only by the ordinary paths).
int PublishTemp(const std::string& tempPath);
void WithdrawTemp(int slot);
// Removes every temporary file in the table (open or pending) and empties it.
void RemoveTemporaryFiles();
// Is the temporary file named `tempName` (no folder) one of this process, open or pending?
bool IsOwnTemp(std::string_view tempName);

// This process's id, asked of the host once (and again in a forked child).
int ProcessId();

// The one read loop: reads up to `size` bytes at `offset`, fewer only at the end of the
// file. Returns how many; on a host error, `hostErrno` is set and the count is what came.
size_t ReadAt(int fd, uint8_t* data, size_t size, int64_t offset, int& hostErrno);
// Host errno of the failing call, after the write seam has had its say.
bool WriteSeamFails(int& hostErrno);
// Writes all `size` bytes at `offset`: 0 or the host errno (the write seam included), with
// `done` the bytes that reached the file.
int WriteAt(int fd, const uint8_t* data, size_t size, int64_t offset, size_t& done);

// What an open of an existing file met: 0 or a DOS error, with the name as far as it
// resolved and the host's error where there was one, for the report of the stop.
struct OpenResult {
  int Error = 0;
  int HostErrno = 0;
  bool ReadOnly = false;   // refused for the read-only attribute
  ResolvedName Name;
};
// Opens an existing file (or the pending new content of one) and looks at what it opened
// once: a folder, or for writing a file with the read-only attribute, is refused.
OpenResult OpenExisting(std::string_view dosName, bool forWriting, File& file);

// Puts a file's gathered writes on the host; a failure stops at the call site of the
// Write whose bytes did not reach the file.
void PutGathered(File& file);

// The report of a failed open or create: the name as the program formed it and as far
// as it resolved.
FileFault NameFault(HostOperation operation, std::string_view dosName, const ResolvedName& name,
                    int hostErrno = 0);

// Flushes a folder's entries to the disk; a failure is the run-time error stop, which
// names the file whose entry was flushed.
void SyncFolder(const std::string& folder, std::string_view dosName,
                std::string_view hostPath, const Site& where);
// Flushes a folder's entries: 0 or the host errno of the open, fsync or close.
int SyncFolderEntries(const std::string& folder);

// The commit's flush (commit_flush.cc): makes each pending file's length and CRC known
// (reading back one that was not written from its start on), flushes every file's data
// and closes it, then flushes every folder that holds one. A failure is the run-time
// error stop; the files stay pending, for the cleanups to remove.
void FlushPendingFiles(std::vector<Pending>& pending, const Site& where);

// The steps of a commit (commit_recovery.cc). WriteIntentRecord flushes korvan.int and
// the working folder, and on a failure removes what it wrote before the error stop.
void WriteIntentRecord(const IntentRecord& record, const Site& where);
void RemoveIntentRecord(const Site& where);
// Renames each entry into place, then flushes every folder that changed. With
// `skipRenamed`, an entry whose temporary file is gone counts as renamed already.
// `dosNames` names the entries for the error stop; an entry without one (a commit
// finished by a later run) is named by its file name.
void ApplyIntentEntries(const std::vector<IntentEntry>& entries, bool skipRenamed,
                        const Site& where, const std::vector<std::string>& dosNames = {});

// The hook of SetCommitStepHookForTesting, if any.
void ReachCommitStep(CommitStep step, size_t renames);

// ---- folder listings (folder_listings.cc) ----------------------------------------------

// The entry of `folder` named `name` from the folder's listing: exact first, else the
// first case-insensitive match in byte order, temporary files passed over. nullopt when
// no listings are kept or the folder can't be listed: the caller then looks for itself.
std::optional<std::optional<std::string>> ListedEntry(const std::string& folder,
                                                      std::string_view name);
// Is the listed entry `name` of `folder` a folder (a link to one included)? nullopt when
// the listing can't tell.
std::optional<bool> ListedEntryIsFolder(const std::string& folder, const std::string& name);
// Every name in the folder's listing, temporary files included; nullopt as above.
std::optional<std::vector<std::string>> ListedNames(const std::string& folder);
// What the layer did to an entry of a listed folder.
void NoteEntryAdded(const std::string& hostPath);
void NoteEntryRemoved(const std::string& hostPath);
// The permission bits of an entry, as an open of it this run found them.
void NoteEntryMode(const std::string& hostPath, mode_t mode);
std::optional<mode_t> KnownEntryMode(const std::string& hostPath);
// Lists every folder afresh from the next lookup on (the directory search does).
void ForgetFolderListings();

std::string FolderOf(std::string_view hostPath);
std::string BaseNameOf(std::string_view hostPath);

}  // namespace dos::internal
