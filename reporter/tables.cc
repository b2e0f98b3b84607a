/*
 * Sets up and clears the run's area and poster tables and finds the current area's entry. The
 * quick clear relies on areas having marked their use through NotePostersUsed.
 */
#include "reporter/tables.h"

#include <algorithm>

#include "shared/tally_file.h"

namespace reporter {

// CurrentArea counts from 1 and isn't checked: 1 gives Areas[0], and 0 would index outside the
// table.
AreaEntry& CurrentAreaEntry(RunState& state) {
  return state.Areas[static_cast<size_t>(state.CurrentArea - 1)];
}

const AreaEntry& CurrentAreaEntry(const RunState& state) {
  return state.Areas[static_cast<size_t>(state.CurrentArea - 1)];
}

void InitialiseTables(RunState& state) {
  for (AreaEntry& area : state.Areas) {
    area.Name.clear();
    area.BoardNumber = 0;
    area.MessageCount = 0;
    area.PosterCount = 0;
  }
  // The records live for the whole run and are reused by every area.
  if (state.Posters.size() != static_cast<size_t>(kPosterCapacity)) {
    state.Posters.resize(kPosterCapacity);
  }
  ClearPosterTable(state);
}

void ClearPosterTable(RunState& state) {
  for (PosterRecord& record : state.Posters) record = PosterRecord{};
  state.PostersUsed = 0;
}

void ClearUsedPosters(RunState& state) {
  // Capped at the table size, so a larger mark can't make the fill run past the end.
  const size_t used = std::min<size_t>(state.PostersUsed, state.Posters.size());
  std::fill_n(state.Posters.begin(), used, PosterRecord{});
  state.PostersUsed = 0;
}

void NotePostersUsed(RunState& state, uint16_t count) {
  // The mark doesn't shrink between clears, so a smaller later count can't hide records already
  // filled.
  state.PostersUsed = std::max(state.PostersUsed, count);
}

void FormFileBaseName(RunState& state) {
  state.FileBaseName = shared::FileBaseName(CurrentAreaEntry(state).Name);
}

}  // namespace reporter
