/*
 * Extracts the length-prefixed board name; a length byte of 200 is cut to 127 characters.
 */
#include "shared/board_record.h"

#include <algorithm>

namespace shared {

std::string DecodeBoardName(std::span<const uint8_t, kBoardRecordSize> record) {
  size_t length = std::min<size_t>(record[0], kBoardNameCapacity);
  auto name = record.subspan(1, length);
  return std::string(name.begin(), name.end());
}

}  // namespace shared
