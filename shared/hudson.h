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

// When a message was written as its header's own strings say: the date "MM-DD-YY" (a
// year below 80 in the 2000s, else the 1900s) and the time "HH:MM". A string that is not
// exactly such a date or time (another length or separator, a month 13, a 30 February,
// 24:00) is unknown, never guessed.
struct MessageStamp {
  int32_t Day = 0;   // day number (calendar.h); 0: unknown
  int8_t Hour = -1;  // 0 to 23; -1: unknown
  bool operator==(const MessageStamp&) const = default;
};
constexpr int32_t kUnknownDay = 0;
MessageStamp DecodeMessageStamp(std::span<const uint8_t, kHeaderSize> bytes);
// The two halves of the stamp on their own, and the date's bytes as stored (its length
// and 8 characters): headers whose date bytes are the same have the same day.
int32_t DecodeMessageDay(std::span<const uint8_t, kHeaderSize> bytes);
int8_t DecodeMessageHour(std::span<const uint8_t, kHeaderSize> bytes);
constexpr size_t kDateFieldOffset = 33;
constexpr size_t kDateFieldSize = 9;
// Whether the subject is a reply's: "Re:" in any letter case at its start, or "Re^" with
// a number and ":" ("Re^2:").
bool IsReplySubject(std::span<const uint8_t, kHeaderSize> bytes);

MessageInfo DecodeMessageInfo(std::span<const uint8_t, kMessageInfoSize> bytes);
MessageHeader DecodeMessageHeader(std::span<const uint8_t, kHeaderSize> bytes);
TextBlock DecodeTextBlock(std::span<const uint8_t, kTextBlockSize> bytes);

// Opens `messageBasePath` + "\MSGINFO.BBS", reads its record and closes it; every
// failure is the run-time error stop (2, 3, 5, 100).
MessageInfo ReadMessageInfo(std::string_view messageBasePath,
                            const dos::Site& where = dos::Site::current());

// MSGHDR.BBS read in file order. The end is found by comparing the read position with
// the file size before each read, so an incomplete last header stops with 100.
class HeaderReader {
 public:
  static HeaderReader Open(std::string_view messageBasePath,
                           const dos::Site& where = dos::Site::current());
  // false at the end of the file; otherwise the next header.
  bool ReadNext(MessageHeader& header, const dos::Site& where = dos::Site::current());
  int64_t HeaderCount() const;  // whole headers in the file
  void Close(const dos::Site& where = dos::Site::current());

 private:
  dos::File File;
  int64_t Size = 0;
  std::vector<uint8_t> Buffer;  // whole headers, read in large pieces
  size_t BufferFill = 0;
  size_t BufferNext = 0;
  int64_t ReadOffset = 0;  // bytes of the file read into the buffer so far
};

}  // namespace shared
