// A store that commits together with a run's files: the board's history in korvan.db.
// It makes its part durable after the files are flushed and before korvan.int names
// them, hears when they are in place, and at every start of a program (under the run
// lock, once an interrupted commit is finished or given up) settles what a run that
// ended early left of its part.
#pragma once

#include "platform/commit/intent_record.h"

namespace dos {

struct CommitParticipant {
  void (*BeforeRecord)(const IntentRecord& record) = nullptr;
  void (*AfterCommit)() = nullptr;
  void (*AtStart)() = nullptr;
};

// Set once by a program before its first start of guarded work; later calls replace it.
void SetCommitParticipant(const CommitParticipant& participant);
const CommitParticipant& CurrentCommitParticipant();

}  // namespace dos
