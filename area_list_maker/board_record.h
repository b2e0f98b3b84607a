// MESSAGES.RA as TALVERIN reads it: 200 board records of 128 bytes, record i describing
// board i of the message base.
//
//   offset  bytes  field
//        0      1  length L of the board's name; 0: the board is not in use
//        1      L  the name's characters
//    1 + L   rest  not read
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace area_list_maker {

constexpr size_t kBoardRecordSize = 128;
constexpr int kBoardCount = 200;
// A name can't reach past its own record, so a length byte above this counts as this.
constexpr size_t kBoardNameCapacity = kBoardRecordSize - 1;

// The board's name as stored (empty for a board not in use).
std::string DecodeBoardName(std::span<const uint8_t, kBoardRecordSize> record);

// The area list line of a board: its number right-aligned in 3, a blank, then the name
// with every blank and control byte (0 to 31, 127) turned into "_", so that the list
// reader sees one name field on one line.
std::string AreaLineText(int boardNumber, std::string_view boardName);

// Line 1 of the list: three blanks and the board's own name.
std::string AreaListTitleLine(std::string_view boardName);

}  // namespace area_list_maker
