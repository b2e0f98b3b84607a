// A run that stops with the run-time error leaves every file as it was and creates
// none; once the base is mended, the next run reports what a clean run reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/reporter/expected_reports.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

fixture::Message Post(std::string from, uint8_t board) {
  return fixture::PostWithOrigin(std::move(from), board);
}

// Three areas with messages; the third area's author has no address yet, so the scan
// reads the message's last block.
fixture::Board ThreeAreaBoard(bool damaged) {
  fixture::Board board;
  fixture::Message third = Post("Cid", 3);
  if (damaged) third.StoredFirstBlock = 4000;  // beyond the end of MSGTXT.BBS
  board.Messages = {Post("Ann", 1), Post("Bob", 2), third, Post("Ann", 1)};
  return board;
}

void WriteThreeAreaFolder(const fs::path& folder, bool damaged) {
  fixture::WriteTestFolder(folder, fixture::TestConfig(), ThreeAreaBoard(damaged),
                           {{1, "First"}, {2, "Second"}, {3, "Third"}});
  fixture::WriteTallyFile(folder / "data" / "FIRST.DAT", 740300, {{"Old Timer", "", 2, 2}});
}

struct Damage {
  std::string Name;
  std::function<void(const fs::path&)> Apply;
  bool WithKorvanNum;
  std::string LastScanned;  // the area whose scan meets the damage
  std::string LastLine;     // the progress line right before the error line
};

void CutLastHeader(const fs::path& folder) {
  std::vector<uint8_t> headers = suite_test::ReadBytes(folder / "msgbase" / "MSGHDR.BBS");
  headers.resize(headers.size() - 100);
  fixture::WriteBytes(folder / "msgbase" / "MSGHDR.BBS", headers);
}

TEST(KorvanexStopTest, FailedRunChangesNothing) {
  const Damage cases[] = {
      // A new author is shown before the origin line of their message is looked for.
      {"text block beyond the end", [](const fs::path&) {}, true, "Third",
       "Area 3 Number of posters = 1"},
      {"text block beyond the end, first run", [](const fs::path&) {}, false, "Third",
       "Area 3 Number of posters = 1"},
      // Every whole header of the first area is credited before the cut one is met.
      {"incomplete last header", CutLastHeader, true, "First", "Area 1 Number of posters = 2"},
  };
  for (const Damage& c : cases) {
    const fs::path folder = suite_test::MakeScratchFolder("kvx-stop");
    WriteThreeAreaFolder(folder, true);
    if (c.WithKorvanNum) fixture::WriteScanPointer(folder / "korvan.num", 0);
    c.Apply(folder);
    const auto before = suite_test::SnapshotFolder(folder);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/n", "/r"}, folder);
    EXPECT_EQ(result.ExitCode, 100) << c.Name << "\n" << result.Output;
    EXPECT_NE(result.Output.find("Runtime error 100 at "), std::string::npos) << c.Name;
    EXPECT_NE(result.Output.find("Scanning " + c.LastScanned), std::string::npos) << c.Name;
    EXPECT_NE(result.Output.find("\n" + c.LastLine + "\nRuntime error 100 at "), std::string::npos)
        << c.Name << "\n"
        << result.Output;
    EXPECT_EQ(result.Output.find("Writing Summary Report."), std::string::npos) << c.Name;
    if (c.LastScanned == "First") {
      EXPECT_EQ(result.Output.find("Scanning Second"), std::string::npos) << c.Name;
    }
    // Every file byte for byte as before, and no new one (no temporary file either).
    EXPECT_EQ(suite_test::SnapshotFolder(folder), before) << c.Name;
    fs::remove_all(folder);
  }
}

TEST(KorvanexStopTest, AfterMendingTheBaseTheRunEqualsACleanRun) {
  const fs::path failed = suite_test::MakeScratchFolder("kvx-mended");
  const fs::path clean = suite_test::MakeScratchFolder("kvx-clean");
  WriteThreeAreaFolder(failed, true);
  WriteThreeAreaFolder(clean, false);
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, failed).ExitCode, 100);
  fixture::WriteMessageBase(failed / "msgbase", ThreeAreaBoard(false));
  const fixture::ProgramResult mended = fixture::RunProgram("korvanex", {"/r"}, failed);
  const fixture::ProgramResult reference = fixture::RunProgram("korvanex", {"/r"}, clean);
  ASSERT_EQ(mended.ExitCode, 0) << mended.Output;
  ASSERT_EQ(reference.ExitCode, 0) << reference.Output;
  const auto after = suite_test::SnapshotFolder(failed);
  EXPECT_EQ(after, suite_test::SnapshotFolder(clean));
  // And the clean run is what it should be.
  EXPECT_EQ(suite_test::FileText(clean / "reports" / "First.rpt"),
            expected::Report("first-clean-run.rpt"));
  EXPECT_EQ(suite_test::FileText(clean / "reports" / "SUMMARY.RPT"),
            expected::Report("summary-three-areas.rpt"));
  fs::remove_all(failed);
  fs::remove_all(clean);
}

}  // namespace
