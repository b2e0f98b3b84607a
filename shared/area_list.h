// The area list file (AREAS.RPT or AREAS.BBS): two header lines, then one area per line,
// a board number word and a name field of which the letters and digits are kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace shared {

struct AreaListItem {
  std::string Name;        // 1 to 15 letters and digits
  uint16_t BoardNumber;    // low 8 bits of the number word
};

// Reads the area lines after the two header lines; a number word that is not a whole
// number stops with error 106. At most `capacity` items are returned.
std::vector<AreaListItem> ParseAreaList(dos::TextReader& reader, size_t capacity,
                                        const dos::Site& where = dos::Site::current());

// AreaListPath + "\AREAS.RPT" when FileExists says so, else AreaListPath + "\AREAS.BBS".
std::string AreaListFileName(std::string_view areaListPath);

}  // namespace shared
