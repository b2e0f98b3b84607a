// The areas' titles as the area list writes them: the whole text behind an area line's
// board number, where KORVANEX keeps only the first 15 letters and digits of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/text_file.h"

namespace exporter {

// Longest title kept, in characters of the code page.
constexpr size_t kAreaTitleLength = 60;

// One title per area line that makes an area entry, in the order of the lines, at most
// `count` of them: the reader walks the lines exactly as shared::ParseAreaList does, so
// the k-th title belongs to the k-th area. A title is the rest of the line behind the
// number word without leading and trailing blanks and control bytes, cut to
// kAreaTitleLength. The reader must be one that ParseAreaList has read without a stop
// (so every number word is whole).
std::vector<std::string> ReadAreaTitles(dos::TextReader& reader, size_t count);

}  // namespace exporter
