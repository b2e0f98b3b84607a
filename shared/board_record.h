// MESSAGES.RA, the board definitions of the message base: 200 board records of 128 bytes,
// record i describing board i. TALVERIN makes the area list from it; korvastat takes the
// boards' names from it as the areas' titles.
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

namespace shared {

constexpr size_t kBoardRecordSize = 128;
constexpr int kBoardCount = 200;
// A name can't reach past its own record, so a length byte above this counts as this.
constexpr size_t kBoardNameCapacity = kBoardRecordSize - 1;

// The board's name as stored (empty for a board not in use).
std::string DecodeBoardName(std::span<const uint8_t, kBoardRecordSize> record);

}  // namespace shared
