// The 66-byte poster record, decoded and encoded field by field.
#include <cstddef>
#include <span>

#include "reporter/reporter_state.h"
#include "shared/coding.h"

namespace reporter {
namespace {

constexpr size_t kNameOffset = 0;
constexpr size_t kAddressOffset = kNameOffset + shared::PascalString<35>::kSize;
constexpr size_t kPostsOffset = kAddressOffset + shared::PascalString<25>::kSize;
constexpr size_t kTextBlocksOffset = kPostsOffset + 2;
static_assert(kAddressOffset == 36 && kPostsOffset == 62 && kTextBlocksOffset == 64);
static_assert(kTextBlocksOffset + 2 == kPosterRecordSize);

}  // namespace

// A length byte beyond its field (a damaged tally file) is taken as the field's size.
PosterRecord DecodePosterRecord(std::span<const uint8_t, kPosterRecordSize> bytes) {
  PosterRecord record;
  record.Name = shared::DecodePascalString<35>(bytes, kNameOffset);
  record.Name.ClampLength();
  record.Address = shared::DecodePascalString<25>(bytes, kAddressOffset);
  record.Address.ClampLength();
  record.Posts = shared::Read16(bytes, kPostsOffset);
  record.TextBlocks = shared::Read16(bytes, kTextBlocksOffset);
  return record;
}

// The bytes behind each text go out as they stand in the record.
void EncodePosterRecord(const PosterRecord& record, std::span<uint8_t, kPosterRecordSize> bytes) {
  shared::EncodePascalString(record.Name, bytes, kNameOffset);
  shared::EncodePascalString(record.Address, bytes, kAddressOffset);
  shared::Write16(bytes, kPostsOffset, record.Posts);
  shared::Write16(bytes, kTextBlocksOffset, record.TextBlocks);
}

}  // namespace reporter
