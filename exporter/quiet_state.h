// Reading the tallies only while KORVANEX is not replacing them.
//
// KORVANEX replaces its tally files, korvan.num, the reports and (with /n) korvanex.cfg
// together at the end of a run, after writing an intent record (korvan.int) that names
// the set; whoever starts next completes an interrupted set. korvastat only reads, so it
// never completes anything: it waits for a run in progress and refuses to read a
// half-replaced set.
#pragma once

#include <string_view>

#include "exporter/export/export_state.h"
#include "exporter/export/poster_names.h"

namespace exporter {

// An interrupted KORVANEX run has left its intent record: nothing is read.
constexpr int kInterruptedRunExitCode = 11;
constexpr std::string_view kInterruptedRunLine =
    "korvastat: an interrupted KORVANEX run left korvan.int; run KORVANEX to complete it";

// A run whose history in korvan.db was committed but not yet seen in place: the same.
constexpr std::string_view kUnsettledHistoryLine =
    "korvastat: an interrupted KORVANEX run left its history in korvan.db unsettled; run "
    "KORVANEX to complete it";

// A run that stopped left the history's rollback journal, which only a writer plays back.
constexpr std::string_view kHistoryJournalLine =
    "korvastat: an interrupted KORVANEX run left korvan.db-journal; run KORVANEX to complete it";

// Waits, with one line, while another program of the suite holds the suite's run lock,
// then holds it for reading until korvastat ends, so that no run replaces files while
// they are read (other readers may share it).
// Then looks at the intent record without changing it: when one is there (whole or
// torn), writes kInterruptedRunLine and ends with kInterruptedRunExitCode before any
// file of the board is read.
void WaitForQuietState();

// The history's closed periods, the current period's days and the trends into `board`,
// read under the run lock, and the posters of every area merged by `rules` (with or
// without korvan.db; the trends stay empty without it). A run whose history is not yet settled, or
// a journal a stopped run left, ends the program as an interrupted commit does (exit code 11,
// kUnsettledHistoryLine or kHistoryJournalLine). A board whose tallies are not held gets
// them now where there is a history; without one they stay unread, for the area-by-area
// writers.
void ReadHistory(BoardTallies& board, const NameRules& rules);

}  // namespace exporter
