// MESSAGES.RA as TALVERIN reads it (shared/board_record.h), and the area list's lines
// that TALVERIN writes from it.
#pragma once

#include <string>
#include <string_view>

#include "shared/board_record.h"

namespace area_list_maker {

using shared::DecodeBoardName;
using shared::kBoardCount;
using shared::kBoardNameCapacity;
using shared::kBoardRecordSize;

// The area list line of a board: its number right-aligned in 3, a blank, then the name
// with every blank and control byte (0 to 31, 127) turned into "_", so that the list
// reader sees one name field on one line.
std::string AreaLineText(int boardNumber, std::string_view boardName);

// Line 1 of the list: three blanks and the board's own name.
std::string AreaListTitleLine(std::string_view boardName);

}  // namespace area_list_maker
