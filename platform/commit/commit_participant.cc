/*
 * Holds the program's single set of commit callbacks, all null until one is set.
 */
#include "platform/commit/commit_participant.h"

namespace dos {

namespace {
CommitParticipant participantNow;
}  // namespace

void SetCommitParticipant(const CommitParticipant& participant) { participantNow = participant; }

const CommitParticipant& CurrentCommitParticipant() { return participantNow; }

}  // namespace dos
