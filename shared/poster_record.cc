// The 66-byte poster record, decoded and encoded field by field.
#include "shared/poster_record.h"

#include <cstddef>
#include <cstring>
#include <span>

namespace shared {
namespace {

constexpr size_t kNameOffset = 0;
constexpr size_t kAddressOffset = kNameOffset + PascalString<35>::kSize;
constexpr size_t kPostsOffset = kAddressOffset + PascalString<25>::kSize;
constexpr size_t kTextBlocksOffset = kPostsOffset + 2;
static_assert(kAddressOffset == 36 && kPostsOffset == 62 && kTextBlocksOffset == 64);
static_assert(kTextBlocksOffset + 2 == kPosterRecordSize);

// A text field: its length byte, then its characters, copied whole at a fixed offset
// (the span's extent checks it at compile time).
template <size_t Offset, size_t N>
void TakeText(std::span<const uint8_t, kPosterRecordSize> bytes, PascalString<N>& text) {
  const auto field = bytes.subspan<Offset, N + 1>();
  text.Length = field[0];
  std::memcpy(text.Chars.data(), field.data() + 1, N);
  text.ClampLength();
}

template <size_t Offset, size_t N>
void PutText(const PascalString<N>& text, std::span<uint8_t, kPosterRecordSize> bytes) {
  const auto field = bytes.subspan<Offset, N + 1>();
  field[0] = text.Length;
  std::memcpy(field.data() + 1, text.Chars.data(), N);
}

}  // namespace

// A length byte beyond its field (a damaged tally file) is taken as the field's size.
void DecodePosterRecordInto(std::span<const uint8_t, kPosterRecordSize> bytes,
                            PosterRecord& record) {
  TakeText<kNameOffset>(bytes, record.Name);
  TakeText<kAddressOffset>(bytes, record.Address);
  record.Posts = Read16(bytes, kPostsOffset);
  record.TextBlocks = Read16(bytes, kTextBlocksOffset);
}

PosterRecord DecodePosterRecord(std::span<const uint8_t, kPosterRecordSize> bytes) {
  PosterRecord record;
  DecodePosterRecordInto(bytes, record);
  return record;
}

// The bytes behind each text go out as they stand in the record.
void EncodePosterRecord(const PosterRecord& record, std::span<uint8_t, kPosterRecordSize> bytes) {
  PutText<kNameOffset>(record.Name, bytes);
  PutText<kAddressOffset>(record.Address, bytes);
  Write16(bytes, kPostsOffset, record.Posts);
  Write16(bytes, kTextBlocksOffset, record.TextBlocks);
}

}  // namespace shared
