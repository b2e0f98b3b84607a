// What a korvan.db says, as text: every row of its views (korvan.db(5)) but the clock
// time of each run, one line a row. Two histories that say the same give the same text
// whatever their bytes, pages and free space; the tests and sweeps compare boards by it.
#pragma once

#include <string>

namespace history {

// The views of the database at `hostPath`, opened for reading (with `playJournal`, for
// writing, so that a journal beside it is played back first). A database that can't be
// read is the error stop.
std::string HistoryText(const std::string& hostPath, bool playJournal = false);

}  // namespace history
