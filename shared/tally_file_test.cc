#include "shared/tally_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace shared {
namespace {

// "a_b_c_d_e_f_g_h_i" has nine letters; had the cut come first, only "abcd" would remain.
TEST(FileBaseNameTest, UnderscoresDroppedThenCutToEight) {
  struct Case {
    std::string Name, Base;
  };
  const Case cases[] = {
      {"GeneralDiscussi", "GeneralD"}, {"Short", "Short"}, {"a_b_c_d_e_f_g_h_i", "abcdefgh"},
      {"12345678", "12345678"},        {"__", ""},         {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(FileBaseName(c.Name), c.Base) << c.Name;
}

TEST(TallyFileNameTest, FolderAndNameJoinedAsTheyStand) {
  EXPECT_EQ(TallyFileName("C:\\DATA", "GeneralD", ".DAT"), "C:\\DATA\\GeneralD.DAT");
  // Without a folder the expected name has no leading backslash, although TallyFileName puts one
  // in front of the base name before joining.
  EXPECT_EQ(TallyFileName("", "Short", ".dat"), "Short.dat");
}

TEST(TallyFileTest, WholeFilesAreThePeriodStartAndWholeRecords) {
  struct Case {
    size_t Size;
    bool Whole;
  };
  const Case cases[] = {{0, false},  {3, false}, {4, true},   {5, false},
                        {69, false}, {70, true}, {136, true}, {137, false}};
  for (const Case& c : cases) EXPECT_EQ(IsWholeTallyFile(c.Size), c.Whole) << c.Size;
}

// Two records and a negative period start written out and read back, byte for byte where
// it counts: the start at 0, the second record's posts at 4 + 66 + 62.
TEST(TallyFileTest, EncodedFileDecodesToTheSameRecords) {
  std::vector<PosterRecord> posters(2);
  posters[0].Name.Assign("Joe");
  posters[0].Posts = 7;
  posters[1].Address.Assign("2:280/1");
  posters[1].Posts = 0x1234;
  posters[1].TextBlocks = 9;
  std::vector<uint8_t> file(TallyFileSize(posters.size()));
  ASSERT_EQ(file.size(), 136u);
  // -2 is stored as FE FF FF FF, which shows both the byte order and that the sign survives.
  EncodeTallyFile(-2, posters, file);
  EXPECT_EQ(file[0], 0xFE);
  EXPECT_EQ(file[3], 0xFF);
  EXPECT_EQ(file[4 + 66 + 62], 0x34);
  EXPECT_EQ(file[4 + 66 + 63], 0x12);
  EXPECT_EQ(DecodePeriodStart(file), -2);
  // One place more than the file has records, so the returned 2 comes from the data and not from
  // the table.
  std::vector<PosterRecord> read(3);
  ASSERT_EQ(DecodeTallyRecords(std::span(file).subspan(kPeriodStartSize), read), 2u);
  EXPECT_EQ(read[0].Name.Text(), "Joe");
  EXPECT_EQ(read[0].Posts, 7);
  EXPECT_EQ(read[1].Address.Text(), "2:280/1");
  EXPECT_EQ(read[1].Posts, 0x1234);
  EXPECT_EQ(read[1].TextBlocks, 9);
}

// No more records than the table holds, and no piece shorter than a record.
TEST(TallyFileTest, DecodingStopsAtTheTableAndAtTheLastWholeRecord) {
  // 3 * 66 - 1 = 197 bytes hold two whole records and a piece of 65. With every byte 1, a 16-bit
  // field reads as 0x0101.
  const std::vector<uint8_t> records(3 * kPosterRecordSize - 1, 1);
  std::vector<PosterRecord> table(5);
  EXPECT_EQ(DecodeTallyRecords(records, table), 2u);
  // The third entry must keep its initial value, as the short piece is not decoded.
  EXPECT_EQ(table[2].Posts, 0);
  std::vector<PosterRecord> small(1);
  EXPECT_EQ(DecodeTallyRecords(records, small), 1u);
  EXPECT_EQ(small[0].Posts, 0x0101);
  // A number as second argument selects the overload that returns its own vector.
  EXPECT_EQ(DecodeTallyRecords(records, 5).size(), 2u);
  const std::vector<PosterRecord> first = DecodeTallyRecords(records, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].TextBlocks, 0x0101);
}

// Records decoded over a table that held other records take every byte of the file's,
// the bytes behind each text's length and a length beyond its field included (taken as
// the field's size): the table encodes back to the same bytes.
TEST(TallyFileTest, RecordsDecodedOverOthersEncodeBackToTheSameBytes) {
  std::vector<uint8_t> file(TallyFileSize(3));
  for (size_t k = 0; k < file.size(); ++k) file[k] = static_cast<uint8_t>(k * 7 + 3);
  const size_t records = kPeriodStartSize;
  // The lengths of name and address of each record; 200 and 26 lie beyond their fields.
  const std::array<std::pair<uint8_t, uint8_t>, 3> lengths = {{{4, 10}, {200, 3}, {35, 26}}};
  for (size_t k = 0; k < lengths.size(); ++k) {
    file[records + k * kPosterRecordSize] = lengths[k].first;
    file[records + k * kPosterRecordSize + 36] = lengths[k].second;
  }
  std::vector<PosterRecord> table(3);
  for (PosterRecord& record : table) {
    record.Name.Assign("A Name Much Longer Than Four");
    record.Address.Assign("9:999/999.99");
    record.Posts = 1;
  }
  ASSERT_EQ(DecodeTallyRecords(std::span(file).subspan(records), table), 3u);
  EXPECT_EQ(table[0].Name.Size(), 4u);
  EXPECT_EQ(table[1].Name.Length, 35);
  EXPECT_EQ(table[2].Address.Length, 25);
  std::vector<uint8_t> again(file.size());
  EncodeTallyFile(DecodePeriodStart(file), table, again);
  file[records + kPosterRecordSize] = 35;
  file[records + 2 * kPosterRecordSize + 36] = 25;
  EXPECT_EQ(again, file);
}

}  // namespace
}  // namespace shared
