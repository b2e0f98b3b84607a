// The content check value: the published check value of CRC-32C, the same from the
// processor and from the table, whatever the length, alignment and split of the bytes.
#include "platform/commit/content_crc.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace dos {
namespace {

// Checks both CRC routes against fixed values, then against each other over generated bytes, with
// the table's result as the reference. Where the processor lacks the instruction, both calls run
// the table and only the splitting is really tested.
std::span<const uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(ContentCrc, GivesTheCheckValuesOfCrc32c) {
  struct Case {
    std::string_view Text;
    uint32_t Crc;
  };
  const Case kCases[] = {
      {"", 0x00000000u},
      {"a", 0xC1D04330u},
      {"123456789", 0xE3069283u},
      {"The quick brown fox jumps over the lazy dog", 0x22620404u},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ExtendContentCrc(0, BytesOf(c.Text)), c.Crc) << c.Text;
    EXPECT_EQ(ExtendContentCrcByTable(0, BytesOf(c.Text)), c.Crc) << c.Text;
  }
}

TEST(ContentCrc, ProcessorAndTableAgreeOverEveryLengthOffsetAndSplit) {
  std::vector<uint8_t> bytes(300);
  uint32_t seed = 12345;
  for (uint8_t& byte : bytes) {
    // The fixed seed gives the same bytes on each run; the higher bits are taken because the low
    // bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  const std::span<const uint8_t> all(bytes);
  for (size_t offset = 0; offset < 9; ++offset) {
    // Steps of 7 up to about 300 reach every remainder modulo 32, so each block loop and byte tail
    // runs.
    for (size_t length = 0; offset + length <= all.size(); length += 7) {
      const std::span<const uint8_t> piece = all.subspan(offset, length);
      const uint32_t whole = ExtendContentCrcByTable(0, piece);
      ASSERT_EQ(ExtendContentCrc(0, piece), whole) << offset << "+" << length;
      // Length 98 splits into 32 and 66 bytes; length 0 continues from an empty piece with
      // another.
      const size_t split = length / 3;
      EXPECT_EQ(ExtendContentCrc(ExtendContentCrc(0, piece.first(split)), piece.subspan(split)),
                whole);
    }
  }
}

}  // namespace
}  // namespace dos
