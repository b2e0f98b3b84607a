// The order of the area report: the poster records by posts, with the exact quicksort
// whose order of equal counts the reports rely on.
#pragma once

#include <span>

#include "shared/poster_record.h"

namespace shared {

// Sorts the records by posts, ascending (the report lists them from the end). Equal
// counts end in the order these exact quicksort steps give, which no stable sort gives.
// A span of more than 1024 records is left as it is.
void SortPosters(std::span<PosterRecord> posters);

}  // namespace shared
