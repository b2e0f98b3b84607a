// korvastat.names parsed from bytes, the fold of letter case, and an area's records made
// one poster per person.
#include "exporter/export/poster_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "exporter/export/export_test_support.h"

namespace exporter {
namespace {

using test_support::Poster;

TEST(PosterNamesTest, LetterCaseFoldsTheCodePagesLettersThatHaveBothCases) {
  // "JüRGEN MüLLER" and "JÜRGEN MÜLLER" in code page 437 (ü 0x81, Ü 0x9A).
  EXPECT_EQ(FoldedName("J\x81RGEN M\x81LLER"), FoldedName("J\x9ARGEN M\x9ALLER"));
  EXPECT_EQ(FoldedName("\x87\x82\x84\x86\x91\x94\xA4"), "\x80\x90\x8E\x8F\x92\x99\xA5");
  // â (0x83) has no capital in the code page; Σ and σ are no letters of a name here.
  EXPECT_EQ(FoldedName("\x83\xE5z"), "\x83\xE5Z");
  // Every byte, at every place of a word, behind ASCII or behind a byte past 0x7F.
  for (const std::string lead : {"", "abc", "\x81", "ABCDEFGHi"}) {
    for (size_t shift = 0; shift < 8; ++shift) {
      std::string text = lead + std::string(shift, 'q');
      for (int byte = 0; byte < 256; ++byte) text += static_cast<char>((byte + 0x20) % 256);
      const std::string folded = FoldedName(text);
      ASSERT_EQ(folded.size(), text.size());
      for (size_t k = 0; k < text.size(); ++k) {
        const auto byte = static_cast<uint8_t>(text[k]);
        const std::string one = FoldedName(std::string(1, text[k]));  // no word to fold
        const auto expected =
            static_cast<uint8_t>(byte >= 'a' && byte <= 'z' ? byte - 0x20 : one[0]);
        ASSERT_EQ(static_cast<uint8_t>(folded[k]), expected) << lead << " " << shift << " " << k;
      }
    }
  }
}

TEST(PosterNamesTest, AFileOfEveryRuleParsesInAnyLetterCaseAndEitherEncoding) {
  const NamesFile file = ParseNames(
      "\xEF\xBB\xBF# the sysop's rules\r\n"
      "\r\n"
      "  SAME  J\xC3\xBCrgen M\xC3\xBCller =JUERGEN MUELLER= j\xC3\x9Crgen m\xC3\x9Cller \r\n"
      "same Bj\x94rn = Bjoern\n"  // code page 437 as a DOS editor writes it
      "Robot stats bot\n"
      "private 7\n"
      "\tprivate NetmailBad\n"
      "robot Bjoern");
  ASSERT_EQ(file.ProblemLine, 0) << file.Problem;
  const NameRules& rules = file.Rules;
  EXPECT_EQ(rules.PersonOf("juergen mueller"), FoldedName("J\x81rgen M\x81ller"));
  EXPECT_EQ(rules.PersonOf("J\x9ARGEN M\x9ALLER"), FoldedName("J\x81rgen M\x81ller"));
  EXPECT_EQ(rules.Written.at(FoldedName("J\x81rgen M\x81ller")), "J\x81rgen M\x81ller");
  EXPECT_TRUE(rules.IsRobot("STATS BOT"));
  EXPECT_TRUE(rules.IsRobot("Bj\x94rn"));  // a robot line names the person of every spelling
  EXPECT_FALSE(rules.IsRobot("J\x81rgen M\x81ller"));
  EXPECT_TRUE(rules.IsPrivate("Anything", 7));
  EXPECT_TRUE(rules.IsPrivate("netmailbad", 3));
  EXPECT_FALSE(rules.IsPrivate("General", 1));
}

TEST(PosterNamesTest, TheFirstBadLineIsNamedWithItsProblem) {
  struct Case {
    const char* Label;
    std::string Text;
    int Line;
    const char* Problem;
  };
  const Case cases[] = {
      {"unknown keyword", "same A = B\npublish X\n", 2, "'publish' is none of same, robot and"},
      {"one name only", "same Joe\n", 1, "same needs two names"},
      {"an empty name", "same Joe = \n", 1, "a name is missing"},
      {"robot without a name", "# x\nrobot\n", 2, "a name is missing"},
      {"name too long", "robot " + std::string(36, 'x') + "\n", 1, "longer than the 35"},
      {"control byte", "robot Bell\x07\n", 1, "control character"},
      {"spelling on two lines", "same A = B\nsame C = b\n", 2, "'b' is on line 1 already"},
      {"no code page 437 letter", "robot \xE2\x82\xAC uro\n", 1, "no character of code page 437"},
      {"board 0", "private 0\n", 1, "'0' is no board number"},
      {"board 201", "private 201\n", 1, "'201' is no board number"},
      {"two words", "private 7 8\n", 1, "one board number or area name"},
      {"area name with a dash", "private Net-Mail\n", 1, "no board number and no area name"},
      {"area name too long", "private ABCDEFGHIJKLMNOP\n", 1, "longer than the 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const NamesFile file = ParseNames(c.Text);
    EXPECT_EQ(file.ProblemLine, c.Line);
    EXPECT_NE(file.Problem.find(c.Problem), std::string::npos) << file.Problem;
  }
}

TEST(PosterNamesTest, AnAreasRecordsBecomeOnePosterPerPersonInKorvastatsOrder) {
  const NameRules rules = ParseNames("same Joe Miller = J. Miller\nrobot Stats Bot\n").Rules;
  ShownNames shown(rules);
  const std::vector<shared::PosterRecord> records = {
      Poster("Cy", "1:1/3", 3, 3),           Poster("J. Miller", "1:1/9", 2, 4),
      Poster("stats bot", "", 9, 9),         Poster("joe miller", "1:1/1", 1, 1),
      Poster("Bo", "1:1/2", 3, 5),           Poster("J\x81RGEN", "2:2/2", 40000, 1),
      Poster("J\x9ARGEN", "2:2/1", 30000, 2)};
  for (const shared::PosterRecord& record : records) shown.Count(record.Name.View(), record.Posts);
  const std::vector<shared::PosterRecord> merged = MergedPosters(records, rules, shown);
  ASSERT_EQ(merged.size(), 4u);
  // Two spellings of one person over 65535 messages: as much as a record holds.
  EXPECT_EQ(merged[0].Name.Text(), "J\x81RGEN");
  EXPECT_EQ(merged[0].Address.Text(), "2:2/2");
  EXPECT_EQ(merged[0].Posts, 65535);
  EXPECT_EQ(merged[0].TextBlocks, 3);
  EXPECT_EQ(merged[1].Name.Text(), "Bo");  // equal messages by name
  EXPECT_EQ(merged[2].Name.Text(), "Cy");
  EXPECT_EQ(merged[3].Name.Text(), "Joe Miller");
  EXPECT_EQ(merged[3].Address.Text(), "1:1/9");  // the spelling with the most messages
  EXPECT_EQ(merged[3].Posts, 3);
  EXPECT_EQ(merged[3].TextBlocks, 5);
}

TEST(PosterNamesTest, APersonIsShownAsHisMostCountedSpellingWhichStaysOnceGiven) {
  const NameRules rules = ParseNames("same Ann Lee = A. Lee\n").Rules;
  ShownNames shown(rules);
  const std::string longer(70, 'x');  // longer than a record holds: folded all the same
  for (const auto& [spelling, messages] : std::vector<std::pair<std::string, int64_t>>{
           {"bob", 2}, {"Bob", 3}, {"BOB", 3}, {"Cy", 0}, {"a. lee", 9}, {longer, 1}})
    shown.Count(spelling, messages);
  EXPECT_EQ(shown.Of("BOB"), "BOB");  // of equal counts the first in byte order
  EXPECT_EQ(shown.Of("CY"), "Cy");    // counted, if with no message
  EXPECT_EQ(shown.Of("ANN LEE"), "Ann Lee");
  EXPECT_EQ(shown.Of(FoldedName(longer)), longer);
  EXPECT_EQ(FoldedName(longer), std::string(70, 'X'));
  EXPECT_EQ(shown.Of("DAN"), "DAN");  // nothing counted: the person itself
  shown.Count("bob", 5);
  shown.Count("Dan", 4);
  shown.Count("Eve", 1);
  EXPECT_EQ(shown.Of("BOB"), "BOB");
  EXPECT_EQ(shown.Of("DAN"), "DAN");
  EXPECT_EQ(shown.Of("EVE"), "Eve");  // counted after the first choice
}

// The merged list is in ComesBefore's order also where names agree in their first six
// or fourteen bytes, where one is the start of another, and for bytes past 0x7F.
TEST(PosterNamesTest, MergedListsAreInComesBeforesOrderWhateverTheNamesShare) {
  const std::vector<shared::PosterRecord> records = {
      Poster("Poster 112", "2:1/1", 5, 1),
      Poster("Poster 11", "", 5, 1),
      Poster("Poster 1123456789A", "", 5, 1),
      Poster("Poster 1123456789", "", 5, 1),
      Poster("Poster 1123456788Z", "", 5, 1),
      Poster("Poster\x82", "", 5, 1),
      Poster("Poster", "", 5, 1),
      Poster("P", "", 6, 1),
      Poster("Zed", "", 4, 1),
      Poster("\x9A"
             "ber",
             "", 5, 1),
      Poster("A", "", 65535, 1),
      Poster("B", "", 0, 1),
  };
  std::vector<shared::PosterRecord> expected = records;
  std::sort(expected.begin(), expected.end(), ComesBefore);
  const NameRules rules;
  ShownNames shown(rules);
  for (const shared::PosterRecord& record : records) shown.Count(record.Name.View(), record.Posts);
  const std::vector<shared::PosterRecord> merged = MergedPosters(records, rules, shown);
  ASSERT_EQ(merged.size(), expected.size());
  for (size_t k = 0; k < merged.size(); ++k) {
    EXPECT_EQ(merged[k].Name.View(), expected[k].Name.View()) << k;
    EXPECT_EQ(merged[k].Posts, expected[k].Posts) << k;
  }
}

// An area merged by its own records shows each person as a ShownNames that counted just
// those records does, whatever the records' order, and as the spelling the case expects.
TEST(PosterNamesTest, AnAreaMergedOnItsOwnShowsTheNamesItsRecordsCountMost) {
  const NameRules rules =
      ParseNames("same Ann Lee = A. Lee = ANNIE\nrobot Stats Bot\nrobot Echo Bot = x\n").Rules;
  struct Case {
    const char* Label;
    std::vector<shared::PosterRecord> Records;
    std::vector<std::string> Names;  // of the merged list, in its order
    bool Joined;
  };
  const Case cases[] = {
      {"each name once", {Poster("Bo", "1", 2, 1), Poster("Cy", "2", 5, 1)}, {"Cy", "Bo"}, false},
      {"the spelling of more messages",
       {Poster("bob", "1", 2, 1), Poster("BOB", "2", 7, 1), Poster("Bob", "3", 3, 1)},
       {"BOB"},
       true},
      {"a spelling's records added up beat a larger single one",
       {Poster("Bob", "1", 4, 1), Poster("BOB", "2", 6, 1), Poster("Bob", "3", 4, 1)},
       {"Bob"},
       true},
      {"equal messages: the first in byte order",
       {Poster("bob", "1", 3, 1), Poster("Bob", "2", 3, 1), Poster("BOB", "3", 3, 1)},
       {"BOB"},
       true},
      {"the code page's own capitals",
       {Poster("J\x81rgen", "1", 1, 1), Poster("J\x9Argen", "2", 2, 1)},
       {"J\x9Argen"},
       true},
      {"a same line's first spelling, though never written",
       {Poster("a. lee", "1", 9, 1), Poster("annie", "2", 1, 1), Poster("Zed", "3", 1, 1)},
       {"Ann Lee", "Zed"},
       true},
      {"a same line's person seen once",
       {Poster("ANNIE", "1", 1, 1), Poster("Zed", "3", 2, 1)},
       {"Zed", "Ann Lee"},
       false},
      {"robots left out", {Poster("STATS BOT", "1", 9, 1), Poster("Cy", "2", 1, 1)}, {"Cy"}, false},
      {"no records", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    std::vector<shared::PosterRecord> records = c.Records;
    for (int turn = 0; turn < 2; ++turn) {
      bool joined = false;
      const std::vector<shared::PosterRecord> own = MergedOnTheirOwn(records, rules, &joined);
      ShownNames shown(rules);
      for (const shared::PosterRecord& record : records)
        shown.Count(record.Name.View(), record.Posts);
      const std::vector<shared::PosterRecord> counted = MergedPosters(records, rules, shown);
      std::vector<std::string> names;
      for (const shared::PosterRecord& poster : own) names.push_back(poster.Name.Text());
      EXPECT_EQ(names, c.Names);
      EXPECT_EQ(joined, c.Joined);
      ASSERT_EQ(own.size(), counted.size());
      for (size_t k = 0; k < own.size(); ++k) {
        EXPECT_EQ(own[k].Name.View(), counted[k].Name.View()) << k;
        EXPECT_EQ(own[k].Address.View(), counted[k].Address.View()) << k;
        EXPECT_EQ(own[k].Posts, counted[k].Posts) << k;
        EXPECT_EQ(own[k].TextBlocks, counted[k].TextBlocks) << k;
      }
      std::reverse(records.begin(), records.end());  // the choice does not follow the order
    }
  }
}

// Persons are counted once however often and in whatever order they come, also past the
// room the set starts with, and a merge adds exactly the persons of its list.
TEST(PosterNamesTest, APersonSetCountsEachPersonOnce) {
  PersonSet set;
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < 5000; ++k)
      set.Insert("POSTER " + std::to_string(round == 1 ? 4999 - k : k));
  set.Insert("");
  set.Insert("");
  set.Insert(std::string_view("A\0B", 3));
  set.Insert("A");
  EXPECT_EQ(set.Size(), 5003u);

  const NameRules rules = ParseNames("same Ann Lee = A. Lee\nrobot Stats Bot\n").Rules;
  PersonSet everyone;
  everyone.Insert("ANN LEE");
  const std::vector<shared::PosterRecord> records = {
      Poster("a. lee", "1", 1, 1), Poster("Bo", "2", 1, 1), Poster("BO", "3", 1, 1),
      Poster("stats bot", "4", 1, 1), Poster("Cy", "5", 1, 1)};
  const std::vector<shared::PosterRecord> merged =
      MergedOnTheirOwn(records, rules, nullptr, &everyone);
  EXPECT_EQ(merged.size(), 3u);
  EXPECT_EQ(everyone.Size(), 3u);  // ANN LEE, BO, CY
  everyone.Insert("CY");
  EXPECT_EQ(everyone.Size(), 3u);
}

}  // namespace
}  // namespace exporter
