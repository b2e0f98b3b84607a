// JSON and CSV of a board without a history, written area by area: each area's tally
// file is read again when its turn comes, merged as korvastat shows it and let go once
// written, so that no more than one area's posters is held at a time.
#pragma once

#include <functional>

#include "exporter/export/export_state.h"
#include "exporter/export/poster_names.h"

namespace exporter {

// What the document's head needs of a board whose tallies are not held: each area's
// Private and MessageTotal and the board's People, from one more reading of the tally
// files.
void CountBoard(BoardTallies& board, const NameRules& rules);

// Hands each area of a board whose tallies are not held to `each`, in the order of the
// area list, with its posters read and shown; they are freed when `each` returns.
void ForEachShownArea(const BoardTallies& board, const NameRules& rules,
                      const std::function<void(const AreaTallies&)>& each);

}  // namespace exporter
