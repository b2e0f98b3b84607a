#include "shared/poster_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>

namespace shared {
namespace {

using RecordBytes = std::array<uint8_t, kPosterRecordSize>;

RecordBytes SampleRecord() {
  RecordBytes bytes{};
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(0xA0 + k);
  bytes[0] = 3;  // name "Joe" and leftover bytes behind it
  bytes[1] = 'J';
  bytes[2] = 'o';
  bytes[3] = 'e';
  bytes[36] = 2;  // address "1:"
  bytes[37] = '1';
  bytes[38] = ':';
  bytes[62] = 0x34;  // posts 0x1234
  bytes[63] = 0x12;
  bytes[64] = 0xFF;  // text blocks 0xFFFE
  bytes[65] = 0xFE;
  return bytes;
}

TEST(PosterRecordTest, DecodesFieldsLittleEndianAndWritesBackTheSameBytes) {
  RecordBytes bytes = SampleRecord();
  PosterRecord record = DecodePosterRecord(bytes);
  EXPECT_EQ(record.Name.Text(), "Joe");
  EXPECT_EQ(record.Address.Text(), "1:");
  EXPECT_EQ(record.Posts, 0x1234);
  EXPECT_EQ(record.TextBlocks, 0xFEFF);
  RecordBytes written{};
  EncodePosterRecord(record, written);
  EXPECT_EQ(written, bytes);
}

TEST(PosterRecordTest, LengthByteBeyondTheFieldIsTakenAsTheFieldSize) {
  RecordBytes bytes = SampleRecord();
  bytes[0] = 200;
  bytes[36] = 26;
  PosterRecord record = DecodePosterRecord(bytes);
  EXPECT_EQ(record.Name.Length, 35);
  EXPECT_EQ(record.Name.Text().size(), 35u);
  EXPECT_EQ(record.Address.Length, 25);
  EXPECT_EQ(record.Address.Text(), std::string(reinterpret_cast<const char*>(&bytes[37]), 25));
  RecordBytes written{};
  EncodePosterRecord(record, written);
  EXPECT_EQ(written[0], 35);
  EXPECT_EQ(written[36], 25);
}

}  // namespace
}  // namespace shared
