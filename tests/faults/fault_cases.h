// One case of the fault sweep: a KORVANEX run with one fault, the next program start,
// and a clean run after it, judged against clean runs on untouched copies of the board.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/board_state.h"
#include "tests/faults/shim_run.h"

namespace faults {

// A board and what clean runs with one set of switches make of it.
struct SweepReference {
  std::vector<std::string> Switches;
  std::string Label;            // RunLabel: the switches, "new-db" without korvan.db
  std::filesystem::path Board;  // the untouched board; never written
  BoardFiles Before;            // its files
  BoardFiles Clean;             // after one clean run on a copy
  BoardFiles CleanTwice;        // after two
  ShimCounts Counts;            // what the first clean run did
};

// One clean run of the reference's switches on `board`, its clock that of the sweep.
ShimRun CleanRun(const SweepReference& reference, const std::filesystem::path& board);

// Runs the clean runs on copies made in `scratch`; stops the process when a clean run
// fails or leaves temporaries.
SweepReference MakeReference(const std::filesystem::path& board,
                             const std::vector<std::string>& switches,
                             const std::filesystem::path& scratch);

struct FaultCase {
  size_t Reference = 0;  // index of its SweepReference
  ShimFault Fault;
};

struct CaseOutcome {
  bool Fired = false;       // the fault happened
  int ExitCode = 0;         // of the faulted run
  bool BadExit = false;     // an ending that is neither a kill, a run-time error line with
                            // its code, the configuration stops, nor a clean success
  bool PassedOver = false;  // the fault happened and the run still ended with 0
  bool Mixed = false;       // after the next start: neither wholly old nor one clean run
  bool Miscounted = false;  // the clean run after it did not end as one clean run would
  int Leftovers = 0;        // temporaries after the next start
  std::string Detail;       // what went wrong, in words
  bool Failed() const { return BadExit || Mixed || Miscounted || Leftovers > 0; }
};

// Judges a board that a run (the faulted one, of `outcome`) has left in `work`: starts
// the next program, looks for temporaries, compares the files with the references, runs
// KORVANEX clean and compares again.
void JudgeBoard(const SweepReference& reference, const std::filesystem::path& work,
                CaseOutcome& outcome);

// Runs one case on a fresh copy of the board in `work`.
CaseOutcome RunFaultCase(const SweepReference& reference, const ShimFault& fault,
                         const std::filesystem::path& work);

// The program start after a failed run: KORVACFG with its input at an end, which takes
// the run lock, puts a half-finished commit right and leaves without writing.
fixture::ProgramResult StartNextProgram(const std::filesystem::path& board);

}  // namespace faults
