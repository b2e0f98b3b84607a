// The commit's flush: every pending file's data, then every folder that holds one, on the
// disk before the intent record is written.
#pragma once

#include <vector>

#include "platform/commit/pending_replacements.h"
#include "platform/stop/dos_errors.h"

namespace dos::internal {

// Makes each pending file's length and CRC known (reading back one that was not written
// from its start on), flushes every file's data and closes it, then flushes every folder
// that holds one. A failure is the run-time error stop; the files stay pending, for the
// cleanups to remove.
void FlushPendingFiles(std::vector<Pending>& pending, const Site& where);

}  // namespace dos::internal
