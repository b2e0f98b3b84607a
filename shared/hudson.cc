// Decoding the Hudson message base records.
#include "shared/hudson.h"

#include <algorithm>

#include "shared/calendar.h"

namespace shared {
namespace {

// MSGINFO.BBS
constexpr size_t kLowMessageOffset = 0;
constexpr size_t kHighMessageOffset = 2;
constexpr size_t kMessageTotalOffset = 4;
constexpr size_t kBoardCountsOffset = 6;
constexpr size_t kBoardCountsSize = 200 * 2;
static_assert(kBoardCountsOffset + kBoardCountsSize == kMessageInfoSize);

// MSGHDR.BBS
constexpr size_t kMessageNumberOffset = 0;
constexpr size_t kLinksAndReadCounterSize = 6;
constexpr size_t kFirstBlockOffset = kMessageNumberOffset + 2 + kLinksAndReadCounterSize;  // 8
constexpr size_t kBlockCountOffset = kFirstBlockOffset + 2;                                // 10
constexpr size_t kDestinationSize = 4;
constexpr size_t kOriginNetOffset = kBlockCountOffset + 2 + kDestinationSize;  // 16
constexpr size_t kOriginNodeOffset = kOriginNetOffset + 2;                     // 18
constexpr size_t kZonesCostAttributesSize = 6;
constexpr size_t kBoardOffset = kOriginNodeOffset + 2 + kZonesCostAttributesSize;  // 26
constexpr size_t kTimeOffset = kBoardOffset + 1;                                   // 27, string[5]
constexpr size_t kDateOffset = kTimeOffset + PascalString<5>::kSize;               // 33, string[8]
static_assert(kDateOffset == kDateFieldOffset && PascalString<8>::kSize == kDateFieldSize);
constexpr size_t kAddresseeOffset = kDateOffset + PascalString<8>::kSize;       // 42, string[35]
constexpr size_t kFromNameOffset = kAddresseeOffset + PascalString<35>::kSize;  // 78
constexpr size_t kSubjectOffset = kFromNameOffset + PascalString<35>::kSize;    // 114
constexpr size_t kSubjectSize = 73;
static_assert(kFromNameOffset == 78 && kSubjectOffset == 114);
static_assert(kSubjectOffset + kSubjectSize == kHeaderSize,
              "the fields of a message header add up to 187 bytes");

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Two digits at `at` of `text`, or -1.
int TwoDigits(std::string_view text, size_t at) {
  const auto first = static_cast<uint8_t>(text[at]);
  const auto second = static_cast<uint8_t>(text[at + 1]);
  if (!IsDigit(first) || !IsDigit(second)) return -1;
  return (first - '0') * 10 + (second - '0');
}

int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

int32_t DayOfDateText(std::string_view text) {
  if (text.size() != 8 || text[2] != '-' || text[5] != '-') return kUnknownDay;
  const int month = TwoDigits(text, 0);
  const int day = TwoDigits(text, 3);
  const int yy = TwoDigits(text, 6);
  if (month < 1 || month > 12 || day < 1 || yy < 0) return kUnknownDay;
  const int year = yy < 80 ? 2000 + yy : 1900 + yy;
  if (day > DaysInMonth(year, month)) return kUnknownDay;
  return DayNumber(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                   static_cast<uint16_t>(day));
}

int8_t HourOfTimeText(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return -1;
  const int hour = TwoDigits(text, 0);
  const int minute = TwoDigits(text, 3);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return -1;
  return static_cast<int8_t>(hour);
}

// MSGTXT.BBS
static_assert(PascalString<255>::kSize == kTextBlockSize);

}  // namespace

int32_t DecodeMessageDay(std::span<const uint8_t, kHeaderSize> bytes) {
  return DayOfDateText(DecodePascalString<8>(bytes, kDateOffset).View());
}

int8_t DecodeMessageHour(std::span<const uint8_t, kHeaderSize> bytes) {
  return HourOfTimeText(DecodePascalString<5>(bytes, kTimeOffset).View());
}

MessageStamp DecodeMessageStamp(std::span<const uint8_t, kHeaderSize> bytes) {
  return {DecodeMessageDay(bytes), DecodeMessageHour(bytes)};
}

bool IsReplySubject(std::span<const uint8_t, kHeaderSize> bytes) {
  const size_t length = std::min<size_t>(bytes[kSubjectOffset], kSubjectSize - 1);
  const std::span<const uint8_t> subject = bytes.subspan(kSubjectOffset + 1, length);
  if (subject.size() < 3 || (subject[0] | 0x20) != 'r' || (subject[1] | 0x20) != 'e') return false;
  if (subject[2] == ':') return true;
  if (subject[2] != '^') return false;
  size_t at = 3;
  while (at < subject.size() && IsDigit(subject[at])) ++at;
  return at > 3 && at < subject.size() && subject[at] == ':';
}

MessageInfo DecodeMessageInfo(std::span<const uint8_t, kMessageInfoSize> bytes) {
  MessageInfo info;
  info.LowMessage = Read16(bytes, kLowMessageOffset);
  info.HighMessage = Read16(bytes, kHighMessageOffset);
  info.MessageTotal = Read16(bytes, kMessageTotalOffset);
  return info;
}

MessageHeader DecodeMessageHeader(std::span<const uint8_t, kHeaderSize> bytes) {
  MessageHeader header;
  header.MessageNumber = ReadSigned16(bytes, kMessageNumberOffset);
  header.FirstBlock = Read16(bytes, kFirstBlockOffset);
  header.BlockCount = Read16(bytes, kBlockCountOffset);
  header.OriginNet = Read16(bytes, kOriginNetOffset);
  header.OriginNode = Read16(bytes, kOriginNodeOffset);
  header.Board = bytes[kBoardOffset];
  header.FromName = DecodePascalString<35>(bytes, kFromNameOffset);
  return header;
}

TextBlock DecodeTextBlock(std::span<const uint8_t, kTextBlockSize> bytes) {
  TextBlock block;
  block.Text = DecodePascalString<255>(bytes, 0);
  return block;
}

}  // namespace shared
