// The area list file (AREAS.RPT or AREAS.BBS): two header lines, then one area per line,
// a board number word and a name field of which the letters and digits are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text_file.h"

namespace shared {

struct AreaListItem {
  std::string Name;      // 1 to 15 letters and digits
  uint16_t BoardNumber;  // low 8 bits of the number word
};

// Reads the area lines after the two header lines; a number word that is not a whole
// number stops with error 106. At most `capacity` items are returned; once that many
// are read, the further lines are ignored without being read.
std::vector<AreaListItem> ParseAreaList(dos::TextReader& reader, size_t capacity,
                                        const dos::Site& where = dos::Site::current());

// The 32-bit pattern of a whole number word ("+7", "-12", "$1F", "-$FF"), or nothing
// when the word is not one: a decimal value beyond +-2147483647 or a hex one beyond 32
// bits is not a whole number either.
std::optional<uint32_t> ParseNumberWord(std::string_view word);
// The first 15 ASCII letters and digits of a name field, in their order and case.
std::string KeptAreaName(std::string_view nameField);

// AreaListPath + "\AREAS.RPT" when there is such a file (whether or not this user may
// write it), else AreaListPath + "\AREAS.BBS".
std::string AreaListFileName(std::string_view areaListPath);
// That file, read whole; one that can't be read is the run-time error stop.
dos::TextReader OpenAreaList(std::string_view areaListPath,
                             const dos::Site& where = dos::Site::current());
// The areas of an area list opened so, as many as the area table holds (kAreaCount).
std::vector<AreaListItem> ReadAreaList(dos::TextReader& reader,
                                       const dos::Site& where = dos::Site::current());

}  // namespace shared
