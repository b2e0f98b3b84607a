// The current area's tally file (its layout in shared/tally_file.h), loaded into the
// poster table and saved from it.
//
// Every file the area loop writes is closed deferred: it replaces the old file only when
// the run commits its replacements at the end, so a run that stops part-way changes no
// tally file. Later opens in the same run see the new content.
#pragma once

#include <string>
#include <string_view>

#include "reporter/reporter_state.h"

namespace reporter {

// DataPath + "\" + file base name + extension, joined as they stand.
std::string TallyFileName(const RunState& state, std::string_view extension);

// Loads the current area's tally file into the poster table (cleared before), adding
// each record's posts to the area's message count and to RunMessageTotal. A missing
// file is created empty and the area's period starts today.
void LoadTallyFile(RunState& state);
// Writes the period start and poster records 1 to the poster count.
void SaveTallyFile(RunState& state);
// Writes an empty tally file: the area's next period starts when it is next loaded.
void EmptyTallyFile(RunState& state);

}  // namespace reporter
