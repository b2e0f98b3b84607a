// The areas' titles as the area list writes them: the whole text behind an area line's
// board number, where KORVANEX keeps only the first 15 letters and digits of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

// The title of an area list line as korvastat shows it: a title without a blank is one
// that TALVERIN wrote, with each blank of the board's name as "_", and shows each "_" as
// a blank; a title with blanks was written by hand and is shown as it stands.
std::string ShownListTitle(std::string_view title);

// The names of the boards 1 to 200 that MESSAGES.RA in the area-list folder
// `areaListPath` defines, the board's real names with their blanks (stripped of blanks
// and control bytes around them, cut to kAreaTitleLength), empty for a board not in
// use; nothing at all without the file. Only whole records are read, so a short or
// damaged file gives what it holds and never stops the run.
std::vector<std::string> ReadBoardNames(std::string_view areaListPath);

}  // namespace exporter
