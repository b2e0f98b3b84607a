// The area table and the poster table of KORVANEX.
#pragma once

#include "reporter/reporter_state.h"

namespace reporter {

// Empties every area entry and obtains the 1024 poster records, once per run, cleared.
// Memory that can't be had stops the program with error 203 once main has installed
// the out-of-memory stop.
void InitialiseTables(RunState& state);
// Every poster record empty with posts and text blocks 0; poster counts are not touched.
void ClearPosterTable(RunState& state);
// The same for the records an area has used since the table was last cleared (the
// others are empty still); an area marks what it used with NotePostersUsed.
void ClearUsedPosters(RunState& state);
void NotePostersUsed(RunState& state, uint16_t count);

// Sets the run state's file base name from the current area's name.
void FormFileBaseName(RunState& state);

}  // namespace reporter
