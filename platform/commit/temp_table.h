// The table of temporary files that the error stop and the signal handlers remove: a
// fixed set of slots that a handler can walk while the program is anywhere, each holding
// a path of its own, published whole and withdrawn before it is freed.
#pragma once

#include <string>
#include <string_view>

namespace dos::internal {

// Puts a temporary file in the table; its slot, or -1 when the table is full (the file is
// then removed only by the ordinary paths).
int PublishTemp(const std::string& tempPath);
// Takes a slot out of the table (-1 does nothing); the file stays.
void WithdrawTemp(int slot);
// Removes every temporary file in the table and empties it.
void RemoveTemporaryFiles();
// The same for a handler of an ending signal: no memory allocated or freed, the table
// left as it is.
void UnlinkTemporariesAfterSignal();
// Is a temporary file named `tempName` (no folder) in the table?
bool IsPublishedTemp(std::string_view tempName);

// This process's id, asked of the host once (and again in a forked child): the names of
// its temporary files carry it.
int ProcessId();

}  // namespace dos::internal
