#include "exporter/export/board_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exporter/export/export_fields.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace exporter {
namespace {

using suite_test::ExpectStop;

namespace fs = std::filesystem;

constexpr int32_t kToday = 740413;

std::vector<std::string> NamesOf(const AreaTallies& area) {
  std::vector<std::string> names;
  for (const shared::PosterRecord& poster : area.Posters) names.push_back(poster.Name.Text());
  return names;
}

class BoardReaderTest : public ::testing::Test {
 protected:
  BoardReaderTest() : Folder(suite_test::ScratchFolderForThisTest("korvastat")), Here(Folder) {
    fixture::WriteTestFolder(Folder, fixture::TestConfig(), {}, {});
  }
  fs::path Folder;
  suite_test::CurrentFolder Here;
};

TEST_F(BoardReaderTest, TallyFileLengthsAsKorvanexTakesThem) {
  struct Case {
    size_t Size;
    int Error;  // 0: read
    size_t Posters;
  };
  const Case cases[] = {{0, 0, 0},    {1, 100, 0}, {3, 100, 0},  {4, 0, 0},   {5, 100, 0},
                        {69, 100, 0}, {70, 0, 1},  {71, 100, 0}, {136, 0, 2}, {135, 100, 0}};
  std::vector<uint8_t> whole(4 + 2 * 66, 0);
  whole[0] = 0x2A;  // period start 740394 = 0x000B4C2A
  whole[1] = 0x4C;
  whole[2] = 0x0B;
  whole[4] = 3;  // "Ann", 2 posts
  whole[5] = 'A';
  whole[6] = 'n';
  whole[7] = 'n';
  whole[4 + 62] = 2;
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.Size, 0);
    std::copy_n(whole.begin(), std::min(c.Size, whole.size()), bytes.begin());
    fixture::WriteBytes(Folder / "data" / "GENERALC.DAT", bytes);
    if (c.Error != 0) {
      SCOPED_TRACE(c.Size);
      ExpectStop(c.Error, [&] { ReadTallyFile("data\\GeneralC.DAT"); });
      continue;
    }
    const AreaTallies area = ReadTallyFile("data\\GeneralC.DAT");
    EXPECT_TRUE(area.HasTallyFile) << c.Size;
    EXPECT_EQ(area.PeriodStart, c.Size == 0 ? 0 : 740394) << c.Size;
    ASSERT_EQ(area.Posters.size(), c.Posters) << c.Size;
    if (c.Posters > 0) {
      EXPECT_EQ(area.Posters[0].Name.Text(), "Ann");
    }
    EXPECT_EQ(area.MessageTotal, c.Posters > 0 ? 2u : 0u) << c.Size;
  }
}

TEST_F(BoardReaderTest, MissingTallyFileGivesNoPostersAndCreatesNothing) {
  const AreaTallies area = ReadTallyFile("data\\NEWAREA.DAT");
  EXPECT_FALSE(area.HasTallyFile);
  EXPECT_TRUE(area.Posters.empty());
  EXPECT_EQ(area.PeriodStart, 0);
  EXPECT_TRUE(suite_test::EntriesOf(Folder / "data").empty());
}

// KORVANEX would refuse a read-only tally file; reading alone does not need to write.
TEST_F(BoardReaderTest, ReadOnlyTallyFileIsRead) {
  const fs::path file = Folder / "data" / "GENERALC.DAT";
  fixture::WriteTallyFile(file, 740394, {{"Ann", "2:280/1", 4, 8}});
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const AreaTallies area = ReadTallyFile("DATA/generalc.dat");
  ASSERT_EQ(area.Posters.size(), 1u);
  EXPECT_EQ(area.Posters[0].Address.Text(), "2:280/1");
  EXPECT_EQ(area.MessageTotal, 4u);
}

TEST_F(BoardReaderTest, AtMost1024PostersAndTheTotalIsNotWrapped) {
  std::vector<fixture::TallyPoster> posters;
  for (int k = 0; k < 1030; ++k) posters.push_back({"P" + std::to_string(k), "", 100, 1});
  fixture::WriteTallyFile(Folder / "data" / "BIG.DAT", 740394, posters);
  const AreaTallies area = ReadTallyFile("data\\BIG.DAT");
  ASSERT_EQ(area.Posters.size(), 1024u);
  EXPECT_EQ(area.Posters[1023].Name.Text(), "P1023");
  EXPECT_EQ(area.MessageTotal, 102400u);  // a 16-bit count would show 36864
}

// A report run leaves the file in ascending order, and its report lists it from the end;
// the same order must come out even where counts are equal.
TEST(ReportOrderTest, SortedTableIsListedFromTheEndUnsortedOneIsSorted) {
  auto make = [](std::vector<std::pair<std::string, uint16_t>> items) {
    std::vector<shared::PosterRecord> posters;
    for (const auto& [name, posts] : items) {
      shared::PosterRecord poster;
      poster.Name.Assign(name);
      poster.Posts = posts;
      posters.push_back(poster);
    }
    return posters;
  };
  auto names = [](const std::vector<shared::PosterRecord>& posters) {
    std::string text;
    for (const shared::PosterRecord& poster : posters) text += poster.Name.Text() + " ";
    return text;
  };
  std::vector<shared::PosterRecord> sorted =
      make({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 2}, {"e", 2}, {"f", 5}});
  PutInReportOrder(sorted);
  EXPECT_EQ(names(sorted), "f e d c b a ");
  // Sorting "a b c" of equal counts again would give "c b a" (the quicksort swaps them).
  std::vector<shared::PosterRecord> unsorted = make({{"x", 3}, {"y", 9}, {"z", 1}});
  PutInReportOrder(unsorted);
  EXPECT_EQ(names(unsorted), "y x z ");
  std::vector<shared::PosterRecord> none;
  PutInReportOrder(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(BoardReaderTest, EveryNamedAreaOfTheListWithItsTallyFileFoundCaseBlind) {
  fixture::WriteAreaList(Folder / "lists" / "AREAS.BBS",
                         {{1, "General Chat"}, {7, "Sysop_Only"}, {9, "---"}, {20, "New Area"}});
  fixture::WriteTallyFile(Folder / "data" / "generalc.dat", 740300,
                          {{"Ann", "", 1, 1}, {"Bob", "", 3, 3}});
  fixture::WriteTallyFile(Folder / "data" / "SysopOnl.DAT", 740301, {{"Cy", "", 2, 2}});
  const BoardTallies board = ReadBoard(fixture::TestConfig(), kToday);
  ASSERT_EQ(board.Areas.size(), 3u);
  EXPECT_EQ(board.Areas[0].Name, "GeneralChat");
  EXPECT_EQ(board.Areas[0].BoardNumber, 1);
  EXPECT_EQ(board.Areas[0].PeriodStart, 740300);
  EXPECT_EQ(NamesOf(board.Areas[0]), (std::vector<std::string>{"Bob", "Ann"}));
  EXPECT_EQ(board.Areas[0].MessageTotal, 4u);
  EXPECT_EQ(board.Areas[1].Name, "SysopOnly");
  EXPECT_EQ(NamesOf(board.Areas[1]), std::vector<std::string>{"Cy"});
  EXPECT_EQ(board.Areas[2].Name, "NewArea");
  EXPECT_FALSE(board.Areas[2].HasTallyFile);
  EXPECT_EQ(suite_test::EntriesOf(Folder / "data"),
            (std::set<std::string>{"SysopOnl.DAT", "generalc.dat"}));
}

// The title is the area line's text behind the number, whole; a line that makes no
// area makes no title either, so every title stays with its own area.
TEST_F(BoardReaderTest, TitlesComeFromTheAreaLinesThatMakeAreas) {
  fixture::WriteBytes(Folder / "lists" / "AREAS.BBS",
                      suite_test::BytesOf("; header\r\n; second header\r\n"
                                          "1 Net_280 Announcements\r\n"
                                          "\r\n"
                                          "   2\r\n"
                                          "3 ---\r\n"
                                          "4\tTabbed  title \t \r\n"
                                          "5 Programming_Languages_Talk and a long tail that goes "
                                          "on past sixty characters of text\r\n"
                                          "$7 Caf\x82 <b>&</b>"));
  const BoardTallies board = ReadBoard(fixture::TestConfig(), kToday);
  struct Expected {
    std::string Name, Title;
  };
  const Expected expected[] = {
      {"Net280Announcem", "Net_280 Announcements"},
      {"Tabbedtitle", "Tabbed  title"},
      {"ProgrammingLang", "Programming_Languages_Talk and a long tail that goes on past"},
      {"Cafbb", "Caf\x82 <b>&</b>"},
  };
  ASSERT_EQ(board.Areas.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    EXPECT_EQ(board.Areas[k].Name, expected[k].Name) << k;
    EXPECT_EQ(board.Areas[k].Title, expected[k].Title) << k;
  }
  EXPECT_EQ(board.Areas[3].BoardNumber, 7);
  EXPECT_EQ(board.GeneratedAt.size(), 25u) << board.GeneratedAt;
}

// TALVERIN writes each blank of a board's name as "_"; where MESSAGES.RA is there, the
// board's own name is the title, and where it names no board (unused, only blanks, or
// past the file's whole records) the area list's title stands, "_" shown as a blank
// unless the title was written with blanks.
TEST_F(BoardReaderTest, TitlesAreTheBoardsNamesOfMessagesRaElseTheListsWithoutUnderscores) {
  fixture::WriteAreaList(Folder / "lists" / "AREAS.BBS", {{1, "Test_Area_-_do_not_reply!"},
                                                          {2, "Sysop_Only"},
                                                          {3, "Net_280 Announcements"},
                                                          {4, "Pascal"}});
  fixture::WriteMessagesRa(Folder / "lists" / "MESSAGES.RA",
                           {"", "  Sysop's  Own\tBoard ", "   ", "Pascal Programming"},
                           3 * 128 + 100);
  const BoardTallies board = ReadBoard(fixture::TestConfig(), kToday);
  ASSERT_EQ(board.Areas.size(), 4u);
  EXPECT_EQ(board.Areas[0].Title, "Test Area - do not reply!");
  EXPECT_EQ(board.Areas[1].Title, "Sysop's  Own\tBoard");
  EXPECT_EQ(board.Areas[2].Title, "Net_280 Announcements");
  EXPECT_EQ(board.Areas[3].Title, "Pascal");  // its record is not whole
}

TEST(GenerationTimeTest, Rfc3339WithTheOffsetOfTheZone) {
  const dos::DateTime at{2026, 12, 20, 3, 15, 2, 99};
  struct Case {
    long Offset;
    std::string Text;
  };
  const Case cases[] = {
      {0, "2026-12-20T03:15:02+00:00"},      {3600, "2026-12-20T03:15:02+01:00"},
      {19800, "2026-12-20T03:15:02+05:30"},  {-12600, "2026-12-20T03:15:02-03:30"},
      {-36000, "2026-12-20T03:15:02-10:00"}, {20700 + 59, "2026-12-20T03:15:02+05:45"}};
  for (const Case& c : cases) EXPECT_EQ(Rfc3339Time(at, c.Offset), c.Text) << c.Offset;
}

TEST_F(BoardReaderTest, AreasRptWinsOverAreasBbs) {
  fixture::WriteAreaList(Folder / "lists" / "AREAS.BBS", {{1, "FromBbs"}});
  fixture::WriteAreaList(Folder / "lists" / "AREAS.RPT", {{2, "FromRpt"}});
  const BoardTallies board = ReadBoard(fixture::TestConfig(), kToday);
  ASSERT_EQ(board.Areas.size(), 1u);
  EXPECT_EQ(board.Areas[0].Name, "FromRpt");
}

TEST_F(BoardReaderTest, MissingAreaListIsFileNotFound) {
  fs::remove(Folder / "lists" / "AREAS.BBS");
  ExpectStop(2, [&] { ReadBoard(fixture::TestConfig(), kToday); });
}

}  // namespace
}  // namespace exporter
