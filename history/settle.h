// The history's part in the commits of every program of the suite.
#pragma once

namespace history {

class RunLog;

// Sets the history as the participant of this program's commits (commit_participant.h):
// every start of guarded work settles the runs a stopped KORVANEX left unproven, and the
// commit of a run makes `log` durable with its files. Called in main before the first
// start; `log` may be nullptr for a program that writes no history.
void JoinCommits(RunLog* log);

// Every run in korvan.db that was committed but never seen in place: kept when each of
// its tally files and korvan.num holds what its proof names, else removed with all it
// wrote. Nothing without korvan.db, or with one that is not the suite's or is of a newer
// schema (KORVANEX refuses such a file). A failure is the error stop.
void SettleUnprovenRuns();

}  // namespace history
