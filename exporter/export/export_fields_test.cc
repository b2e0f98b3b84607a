/*
 * Checks the formatting of the fields that the exports share, with code page texts, dates and
 * figures as input. Most tests walk a table of inputs with the exact text or number expected, and
 * each failure prints the input that caused it. The last one has no table: it takes nlohmann's
 * dump() of the rounded value as the truth and compares byte for byte.
 */
#include "exporter/export/export_fields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace exporter {
namespace {

// Name and address stay as constructed, since the figures are worked out from these two counts
// alone.
shared::PosterRecord Poster(uint16_t posts, uint16_t blocks) {
  shared::PosterRecord poster;
  poster.Posts = posts;
  poster.TextBlocks = blocks;
  return poster;
}

TEST(Utf8FromCp437Test, EveryByteAsThePcShowsItAndNeverAControlCharacter) {
  struct Case {
    std::string Bytes, Utf8;
  };
  // The literal with the note is split before the b because a hex escape takes every hex digit
  // that follows, and b is one. The last row gives its length, as a text that starts with a zero
  // byte would otherwise end there.
  const Case cases[] = {
      {"Joe Miller", "Joe Miller"},
      {"J\x81rgen M\x81ller", "J\xC3\xBCrgen M\xC3\xBCller"},    // ü
      {"\xE1", "\xC3\x9F"},                                      // ß
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // ╔═╗
      {"\x01", "\xE2\x98\xBA"},                                  // ☺
      {"\x1B[31m", "\xE2\x86\x90[31m"},                          // ← for ESC
      {"a\rb\n",
       "a\xE2\x99\xAA"
       "b\xE2\x97\x99"},         // ♪ and ◙
      {"\x7F", "\xE2\x8C\x82"},  // ⌂
      {std::string("\x00\xFF", 2), "  "},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8FromCp437(c.Bytes), c.Utf8) << c.Bytes;
  // Testing the UTF-8 bytes one by one is enough: those of a longer sequence are all 0x80 or
  // above.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text = Utf8FromCp437(std::string(1, static_cast<char>(byte)));
    for (char c : text) {
      // Where char is signed, 0xC3 would be negative and fail the comparison with 0x20.
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "byte " << byte;
    }
  }
}

TEST(IsoDateTest, DayNumbersAsIsoDatesAndNothingForNoDate) {
  struct Case {
    int32_t DayNumber;
    std::optional<std::string> Date;
  };
  // 2026-12-01 is day 335 of a year without a leap day, so 276 days before it is day 59, the last
  // of February, and 275 before it is day 60, the first of March.
  const Case cases[] = {
      {728007, "1993-01-01"},       {727825, "1992-07-03"},       {740394, "2026-12-01"},
      {740394 - 276, "2026-02-28"}, {740394 - 275, "2026-03-01"}, {0, std::nullopt},
      {-5, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoDate(c.DayNumber), c.Date) << c.DayNumber;
}

TEST(PosterFiguresTest, BlocksPerMessageAndTheReportsAverageSize) {
  struct Case {
    uint16_t Posts, Blocks;
    std::optional<double> PerMessage;
    std::string PerMessageText;
    uint32_t Average;
  };
  const Case cases[] = {
      {4, 9, 2.25, "2.25", 573},  // 9 * 255 / 4 = 573.75, cut
      {3, 10, 3.33, "3.33", 850},
      {3, 2, 0.67, "0.67", 170},  // rounded, not cut
      {1, 65535, 65535.0, "65535.00", 16711425},
      {0, 7, std::nullopt, "", 1785},  // counted as one message, as the report does
  };
  for (const Case& c : cases) {
    const shared::PosterRecord poster = Poster(c.Posts, c.Blocks);
    // Exact comparison holds because a whole number of hundredths divided by 100.0 gives the
    // double that the literal in the table gives.
    EXPECT_EQ(BlocksPerMessage(poster), c.PerMessage) << c.Posts << "/" << c.Blocks;
    EXPECT_EQ(BlocksPerMessageText(poster), c.PerMessageText) << c.Posts << "/" << c.Blocks;
    EXPECT_EQ(AverageSize(poster), c.Average) << c.Posts << "/" << c.Blocks;
  }
}

TEST(GroupedNumberTest, ThousandsGroupedByCommas) {
  struct Case {
    uint64_t Value;
    std::string Text;
  };
  const Case cases[] = {{0, "0"},
                        {999, "999"},
                        {1000, "1,000"},
                        {65535, "65,535"},
                        {100000, "100,000"},
                        {999999, "999,999"},
                        {4194500, "4,194,500"},
                        {18446744073709551615u, "18,446,744,073,709,551,615"}};
  for (const Case& c : cases) EXPECT_EQ(GroupedNumber(c.Value), c.Text) << c.Value;
}

// The JSON number of text blocks per message is the library's own, for every count of
// hundredths a record can give.
TEST(BlocksPerMessageNumberTest, SameBytesAsTheLibraryForEveryHundredth) {
  for (uint16_t posts :
       {uint16_t{1}, uint16_t{3}, uint16_t{7}, uint16_t{100}, uint16_t{997}, uint16_t{65535}}) {
    shared::PosterRecord poster;
    poster.Posts = posts;
    // With 100 posts each block adds one hundredth, so a step of 1 covers 0.00 to 655.35 without a
    // gap; the other counts are sampled. The counter has 32 bits because a 16-bit one would wrap
    // after 65535 and never end the loop.
    for (uint32_t blocks = 0; blocks <= 65535; blocks += posts == 100 ? 1 : 13) {
      poster.TextBlocks = static_cast<uint16_t>(blocks);
      std::string written;
      ASSERT_TRUE(AppendBlocksPerMessageNumber(written, poster));
      ASSERT_EQ(written, nlohmann::json(*BlocksPerMessage(poster)).dump())
          << posts << " posts, " << blocks << " blocks";
    }
  }
  // Relies on a new record having 0 posts. The refusal must also leave the text untouched, since
  // the JSON export puts null in that place.
  shared::PosterRecord none;
  std::string written;
  EXPECT_FALSE(AppendBlocksPerMessageNumber(written, none));
  EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace exporter
