// The Hudson message base as the suite reads it: MSGINFO.BBS, MSGHDR.BBS, MSGTXT.BBS.
// Opened for reading only: the suite never writes the board's files, and a user who
// may read the board but not write it can run the statistics.
//
// MSGINFO.BBS, 406 bytes: LowMessage (word) at 0, HighMessage (word) at 2,
//   MessageTotal (word) at 4, 200 board counts (not read) at 6.
// MSGHDR.BBS, headers of 187 bytes:
//     0  2  MessageNumber (signed)      16  2  OriginNet
//     2  6  reply links, read counter    18  2  OriginNode
//     8  2  FirstBlock                   20  6  zones, cost, attributes
//    10  2  BlockCount                   26  1  Board
//    12  4  destination net and node     27 51  time, date, addressee
//                                        78 36  FromName, string[35]
//                                       114 73  subject
// MSGTXT.BBS, text blocks of 256 bytes: a length byte and 255 text bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"
#include "shared/coding.h"

namespace shared {

constexpr size_t kMessageInfoSize = 406;
constexpr size_t kHeaderSize = 187;
constexpr size_t kTextBlockSize = 256;

struct MessageInfo {
  uint16_t LowMessage = 0;
  uint16_t HighMessage = 0;
  uint16_t MessageTotal = 0;
};

struct MessageHeader {
  int16_t MessageNumber = 0;
  uint16_t FirstBlock = 0;
  uint16_t BlockCount = 0;
  uint16_t OriginNet = 0;
  uint16_t OriginNode = 0;
  uint8_t Board = 0;
  PascalString<35> FromName;
};

struct TextBlock {
  PascalString<255> Text;
};

MessageInfo DecodeMessageInfo(std::span<const uint8_t, kMessageInfoSize> bytes);
MessageHeader DecodeMessageHeader(std::span<const uint8_t, kHeaderSize> bytes);
TextBlock DecodeTextBlock(std::span<const uint8_t, kTextBlockSize> bytes);

// Opens `messageBasePath` + "\MSGINFO.BBS", reads its record and closes it; every
// failure is the run-time error stop (2, 3, 5, 100).
MessageInfo ReadMessageInfo(std::string_view messageBasePath,
                            const dos::Site& where = dos::Site::current());

}  // namespace shared
