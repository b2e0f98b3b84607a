// Files created anew replace the old ones only when complete, and a run's new files
// become visible together: kept pending, then flushed, named in the intent record
// (intent_record.h) and renamed into place.
#pragma once

#include <cstddef>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"

namespace dos {

// Closes a created file but keeps its replacement pending: until CommitReplacements the
// old file stays in place, while every open, FileIsPresent and FindFirst of that name
// sees the new content. RunTimeError, Exit and the end of the process remove pending
// files that were not committed.
void CloseDeferred(File& file, const Site& where = Site::current());
// The same for a created file whose temporary another writer filled through its path
// (TemporaryPath): its length and CRC are read back when the commit flushes it.
void CloseDeferredWrittenElsewhere(File& file, const Site& where = Site::current());
// Flushes every pending replacement to the disk, then renames them all into place.
void CommitReplacements(const Site& where = Site::current());
// For files that each stand on their own, such as web pages: flushes every pending
// replacement at once, renames them into place in the order they were closed (the last
// closed goes last) and flushes their folders once, without an intent record. Each file
// is then either its old or its new self; a stop or a kill between two renames leaves the
// ones before it new and the rest old, their temporaries removed by the stop (after a
// kill, by the next RemoveTemporariesOfEndedRuns of the folder).
void PlaceReplacements(const Site& where = Site::current());

}  // namespace dos
