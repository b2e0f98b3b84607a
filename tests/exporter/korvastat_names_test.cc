// korvastat.names in a working folder that KORVANEX has counted: spellings merged into the
// first, a robot left out of the JSON, the CSV and the page, a private area left out of
// the page and the packet but not the JSON; a bad line stops the run before anything is
// written, and no file of the folder changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using korvastat_test::RunKorvastat;

// The result points into `document`, so the caller must keep that document alive for as long as it
// uses the pointer; a temporary passed here would leave it dangling. Names are compared exactly,
// letter case included, and null means no area has the name.
const json* AreaNamed(const json& document, const std::string& name) {
  for (const json& area : document["areas"])
    if (area["name"] == name) return &area;
  return nullptr;
}

// Like AreaNamed, this hands back a pointer into its argument, or null. The exact comparison
// matters to the merge test, which has to tell "Kees Jansen" from "KEES JANSEN".
const json* PosterNamed(const json& area, const std::string& name) {
  for (const json& poster : area["posters"])
    if (poster["name"] == name) return &poster;
  return nullptr;
}

// Exports the counted board once without korvastat.names and then again with it, so the expected
// figures come from the first export and not from constants. The later steps swap the names file
// to look at the page and the packet.
TEST(KorvastatNamesTest, TheSysopsRulesShapeThePageTheJsonAndThePacket) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-names");
  fixture::WriteDemoBoard(folder);
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
  const json before = korvastat_test::ParseExport(RunKorvastat({"--json"}, folder).Out);
  const json& general = *AreaNamed(before, "GeneralChat");
  // These assertions end the test on a missing poster, which keeps the dereferences below from
  // following a null pointer.
  ASSERT_NE(PosterNamed(general, "Anna Lindqvist"), nullptr);
  ASSERT_NE(PosterNamed(general, "Kees Jansen"), nullptr);
  ASSERT_NE(PosterNamed(general, "Greg Kowalski"), nullptr);
  const int anna = (*PosterNamed(general, "Anna Lindqvist"))["messages"].get<int>();
  const int kees = (*PosterNamed(general, "Kees Jansen"))["messages"].get<int>();
  const int greg = (*PosterNamed(general, "Greg Kowalski"))["messages"].get<int>();

  // The names are spelled in other letter case than the board's own, so the rules must match
  // without regard to case. The first name of the `same` line is the one shown afterwards, in
  // capitals as written here.
  fixture::WriteBytes(folder / "korvastat.names",
                      suite_test::BytesOf("# the demo board's sysop\n"
                                          "same KEES JANSEN = anna lindqvist\n"
                                          "robot greg kowalski\n"
                                          "private SysopOnly2\n"));
  // Taken after the names file is written, so that file is part of the comparison. The check has
  // to come before the --html run, which adds stats.html to this same folder.
  const suite_test::FolderSnapshot snapshot = suite_test::WholeSnapshotOf(folder);
  const korvastat_test::Run run = RunKorvastat({"--json"}, folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const json after = korvastat_test::ParseExport(run.Out);
  const json& merged = *AreaNamed(after, "GeneralChat");
  EXPECT_EQ(PosterNamed(merged, "Anna Lindqvist"), nullptr);
  EXPECT_EQ(PosterNamed(merged, "Kees Jansen"), nullptr);
  EXPECT_EQ(PosterNamed(merged, "Greg Kowalski"), nullptr);
  ASSERT_NE(PosterNamed(merged, "KEES JANSEN"), nullptr);
  EXPECT_EQ((*PosterNamed(merged, "KEES JANSEN"))["messages"], anna + kees);
  // Merging only moves messages between posters, so the area's total drops by the robot's messages
  // alone.
  EXPECT_EQ(merged["messages"], general["messages"].get<int>() - greg);
  // Three posters become one: the merge takes away one entry and the robot rule another, hence two
  // fewer.
  EXPECT_EQ(merged["posterCount"], general["posterCount"].get<int>() - 2);
  EXPECT_NE(AreaNamed(after, "SysopOnly2"), nullptr);  // the JSON is the sysop's own

  const korvastat_test::Run csv = RunKorvastat({"--csv"}, folder);
  EXPECT_EQ(csv.Out.find("Greg Kowalski"), std::string::npos);
  EXPECT_NE(csv.Out.find("KEES JANSEN"), std::string::npos);
  EXPECT_EQ(suite_test::WholeSnapshotOf(folder), snapshot);

  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
  const std::string index = suite_test::FileText(folder / "stats.html");
  // The page is searched for part of the area's title, while the rule gave its name, SysopOnly2.
  // Finding another area's title shows that the page was really filled.
  EXPECT_EQ(index.find("Sysop-Only"), std::string::npos);
  EXPECT_NE(index.find("Pascal-Programming"), std::string::npos);
  EXPECT_EQ(index.find("Greg Kowalski"), std::string::npos);
  // With the rules gone the area is back on the page, so its absence above was the rule's doing.
  fs::remove(folder / "korvastat.names");
  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
  EXPECT_NE(suite_test::FileText(folder / "stats.html").find("Sysop-Only"), std::string::npos);

  // The packet: the private area's tag gets a line and no message; the others theirs.
  fixture::WriteBytes(folder / "korvastat.names", suite_test::BytesOf("private 7\n"));
  // Only boards 1 and 7 have a tag, and the names file now makes 7 private, by board number this
  // time. That leaves GENERAL as the one area to post, hence the single message expected below.
  fixture::WriteBytes(folder / "korvastat.tags", suite_test::BytesOf("1 GENERAL\n7 SYSOP\n"));
  fs::create_directory(folder / "inbound");
  const korvastat_test::Run packet =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1"}, folder);
  ASSERT_EQ(packet.ExitCode, 0) << packet.Err;
  // The whole error output is compared: a private area with a tag is reported there, yet the run
  // still exits with 0.
  EXPECT_EQ(packet.Err,
            "korvastat: area SysopOnly2 (board 7) is private in korvastat.names; nothing is "
            "posted into SYSOP\n");
  EXPECT_NE(packet.Out.find(" holds 1 message\n"), std::string::npos) << packet.Out;
  fs::remove_all(folder);
}

// A run that publishes fewer areas than the one before: with the first of three areas
// made private the pages move down one, and the third page, which still showed the last
// area, goes; a closed period's page beside them stays as it was.
TEST(KorvastatNamesTest, AnAreaMadePrivateLeavesNoEarlierPageBehind) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-fewer-pages");
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {},
                           {{1, "General"}, {2, "Trade"}, {3, "Sysop"}});
  // Each area gets one author of its own, so a name found on a page tells which area that page
  // shows.
  fixture::WriteTallyFile(folder / "data" / "General.DAT", 740394,
                          {{"Ann Example", "2:280/5", 2, 3}});
  fixture::WriteTallyFile(folder / "data" / "Trade.DAT", 740394,
                          {{"Carl Trader", "2:280/6", 1, 1}});
  fixture::WriteTallyFile(folder / "data" / "Sysop.DAT", 740394, {{"Dora Sysop", "2:280/7", 4, 4}});
  fixture::WriteBytes(folder / "korvan.lck", {});
  fs::create_directories(folder / "site");
  const std::vector<std::string> arguments = {"--html", "site/index.html"};
  const korvastat_test::Run three = RunKorvastat(arguments, folder);
  ASSERT_EQ(three.ExitCode, 0) << three.Err;
  // Confirms that the third page exists and shows the last area before the rule is added;
  // otherwise its absence later would prove nothing.
  ASSERT_NE(suite_test::FileText(folder / "site" / "index-area-3.html").find("Dora Sysop"),
            std::string::npos);
  const std::vector<uint8_t> closed = suite_test::BytesOf("the page of a closed period\n");
  // This name also ends in "area-3.html", like the page that has to go, so a removal that matched
  // too loosely would take it as well.
  fixture::WriteBytes(folder / "site" / "index-period-1-area-3.html", closed);

  // With General private, Trade moves from page 1 to page 2's former place in front, and Sysop
  // from page 3 to page 2.
  fixture::WriteBytes(folder / "korvastat.names", suite_test::BytesOf("private General\n"));
  const korvastat_test::Run two = RunKorvastat(arguments, folder);
  ASSERT_EQ(two.ExitCode, 0) << two.Err;
  // Comparing the full set of entries catches a page left behind as well as an unexpected extra
  // file.
  EXPECT_EQ(suite_test::EntriesOf(folder / "site"),
            (std::set<std::string>{"index.html", "index-area-1.html", "index-area-2.html",
                                   "index-period-1-area-3.html"}));
  const std::string first = suite_test::FileText(folder / "site" / "index-area-1.html");
  const std::string second = suite_test::FileText(folder / "site" / "index-area-2.html");
  EXPECT_NE(first.find("Carl Trader"), std::string::npos);
  EXPECT_NE(second.find("Dora Sysop"), std::string::npos);
  // index-area-1.html held General in the first run, so its old contents must have been replaced,
  // and the index must not name the author either.
  for (const std::string& page :
       {first, second, suite_test::FileText(folder / "site" / "index.html")})
    EXPECT_EQ(page.find("Ann Example"), std::string::npos);
  // The set above proves only that the file is still there; this proves that its bytes are
  // unchanged.
  EXPECT_EQ(suite_test::ReadBytes(folder / "site" / "index-period-1-area-3.html"), closed);
  fs::remove_all(folder);
}

// Covers one output that goes to standard output and one that goes to a file, since a bad rule
// must stop both before they produce anything.
TEST(KorvastatNamesTest, ABadLineStopsWithTheFileAndTheLineAndWritesNothing) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-names");
  fixture::WriteDemoBoard(folder);
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
  fixture::WriteBytes(folder / "korvastat.names",
                      suite_test::BytesOf("robot Stats\n\nsame Joe Miller\n"));
  const suite_test::FolderSnapshot snapshot = suite_test::WholeSnapshotOf(folder);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--json"}, std::vector<std::string>{"--html", "stats.html"}}) {
    const korvastat_test::Run run = RunKorvastat(arguments, folder);
    EXPECT_EQ(run.ExitCode, 12);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "korvastat: korvastat.names line 3: same needs two names or more, as in same NAME "
              "= NAME\n");
  }
  // Checked once after both runs: a stats.html left by the second would show up as a difference.
  EXPECT_EQ(suite_test::WholeSnapshotOf(folder), snapshot);
  fs::remove_all(folder);
}

}  // namespace
