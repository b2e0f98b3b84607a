// Decoding the Hudson message base records.
#include "shared/hudson.h"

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
constexpr size_t kTimeDateAddresseeSize = 6 + 9 + 36;
constexpr size_t kFromNameOffset = kBoardOffset + 1 + kTimeDateAddresseeSize;  // 78
constexpr size_t kSubjectOffset = kFromNameOffset + PascalString<35>::kSize;   // 114
constexpr size_t kSubjectSize = 73;
static_assert(kFromNameOffset == 78 && kSubjectOffset == 114);
static_assert(kSubjectOffset + kSubjectSize == kHeaderSize,
              "the fields of a message header add up to 187 bytes");

// MSGTXT.BBS
static_assert(PascalString<255>::kSize == kTextBlockSize);

}  // namespace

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
