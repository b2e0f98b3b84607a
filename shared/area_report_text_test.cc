#include "shared/area_report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shared {
namespace {

// "Tue, Dec  1, 2026" and "Tue, Jan  5, 2027".
constexpr int32_t kPeriodStart = 740394;
constexpr int32_t kToday = 740429;

std::string Blanks(size_t count) { return std::string(count, ' '); }

ConfigRecord Config() {
  ConfigRecord config;
  config.BoardName.Assign("Test Board");
  config.NetAddress.Assign("2:280/100");
  return config;
}

AreaEntry General(uint16_t messages, uint16_t posters) {
  return AreaEntry{"GENERAL", 1, messages, posters, kPeriodStart};
}

PosterRecord Poster(std::string_view name, std::string_view address, uint16_t posts,
                    uint16_t blocks) {
  PosterRecord record;
  record.Name.Assign(name);
  record.Address.Assign(address);
  record.Posts = posts;
  record.TextBlocks = blocks;
  return record;
}

std::vector<std::string> Headings() {
  return {
      std::string(69, '*'),
      "*" + Blanks(13) + "Quillmar Poster Record for Area: GENERAL" + Blanks(14) + "*",
      "*" + Blanks(13) + "Messages received by Test Board 2:280/100" + Blanks(13) + "*",
      "*" + Blanks(15) + "Tue, Dec  1, 2026 - Tue, Jan  5, 2027" + Blanks(15) + "*",
      std::string(69, '*'),
      "     Posts                Name           Average Size      Address",
      std::string(69, '~'),
  };
}

// The lines korvastat posts: in the order given, a record of 0 posts shown as 1 (the
// caller's records stay as they are), the totals only when there are posters.
TEST(AreaReportLinesTest, PostersInTheOrderGivenThenTheTotals) {
  const std::vector<PosterRecord> posters = {Poster("Joe Miller", "2:280/100", 10, 20),
                                             Poster("Nobody", "", 0, 3)};
  std::vector<std::string> expected = Headings();
  expected.push_back("      10 " + Blanks(15) + "Joe Miller" + Blanks(8) + "   510" + Blanks(9) +
                     "2:280/100");
  expected.push_back("       1 " + Blanks(19) + "Nobody" + Blanks(8) + "   765" + Blanks(9));
  expected.push_back("");
  expected.push_back("     Total = 10   by 2 authors.");
  EXPECT_EQ(AreaReportLines(Config(), General(10, 2), posters, kToday), expected);
  EXPECT_EQ(posters[1].Posts, 0);
  EXPECT_EQ(AreaReportLines(Config(), General(3, 0), {}, kToday), Headings());
}

// The file's bytes are the same lines with CR LF, the table listed from its end; a
// buffer kept from a larger report is reused.
TEST(AreaReportLinesTest, BuiltReportIsTheLinesFromTheEndOfTheTable) {
  std::vector<PosterRecord> table = {Poster("Ann Lee", "1:234/56.7", 3, 4),
                                     Poster("Joe Miller", "2:280/100", 10, 20)};
  std::vector<char> buffer(100000, 'x');
  const std::span<const uint8_t> report =
      BuildAreaReport(buffer, Config(), General(13, 2), kToday, table);
  std::string expected;
  const std::vector<PosterRecord> mostActiveFirst = {table[1], table[0]};
  for (const std::string& line : AreaReportLines(Config(), General(13, 2), mostActiveFirst, kToday))
    expected += line + "\r\n";
  EXPECT_EQ(std::string(report.begin(), report.end()), expected);
  EXPECT_EQ(buffer.size(), 100000u);
}

}  // namespace
}  // namespace shared
