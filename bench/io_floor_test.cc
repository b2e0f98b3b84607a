// io_floor does the I/O the benchmark says it does: every output in place with its size,
// the old files replaced, no temporary file or intent record left, inputs untouched.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using fixture::WriteBytes;
using suite_test::ReadBytes;

// A working folder with an input larger than one read piece and an old output.
fs::path FloorFolder(const char* name) {
  fs::path folder = suite_test::MakeScratchFolder(name);
  for (const char* sub : {"msgbase", "data", "reports"}) fs::create_directories(folder / sub);
  WriteBytes(folder / "korvanex.cfg", std::vector<uint8_t>(276, 7));
  WriteBytes(folder / "msgbase/MSGTXT.BBS", std::vector<uint8_t>(3 << 20 | 5, 9));
  WriteBytes(folder / "data/ECHO001.DAT", suite_test::BytesOf("old tallies"));
  return folder;
}

bool HoldsTemporaryFiles(const fs::path& folder) {
  for (const std::string& name : suite_test::EntriesOf(folder))
    if (name.rfind(".kvx~", 0) == 0) return true;
  return false;
}

TEST(IoFloorTest, PutsEveryOutputInPlaceWithItsSize) {
  for (const auto& [intent, once] : {std::pair{false, false}, std::pair{true, false},
                                     std::pair{false, true}, std::pair{true, true}}) {
    SCOPED_TRACE(std::string(intent ? "with intent record" : "without intent record") +
                 (once ? ", flushed once" : ", flushed file by file"));
    fs::path folder = FloorFolder("io-floor");
    std::vector<std::string> arguments = {"korvanex.cfg",
                                          "msgbase/MSGTXT.BBS@1048000",
                                          "--",
                                          "data/ECHO001.DAT=52804",
                                          "reports/Echo001.rpt=0",
                                          "reports/SUMMARY.RPT=1731",
                                          "korvan.num=2"};
    if (intent) arguments.insert(arguments.begin(), "--intent");
    if (once) arguments.insert(arguments.begin(), "--once");
    fixture::ProgramResult result = fixture::RunProgram("io_floor", arguments, folder);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(fs::file_size(folder / "data/ECHO001.DAT"), 52804u);
    EXPECT_EQ(fs::file_size(folder / "reports/Echo001.rpt"), 0u);
    EXPECT_EQ(fs::file_size(folder / "reports/SUMMARY.RPT"), 1731u);
    EXPECT_EQ(fs::file_size(folder / "korvan.num"), 2u);
    EXPECT_EQ(ReadBytes(folder / "korvanex.cfg"), std::vector<uint8_t>(276, 7));
    EXPECT_EQ(fs::file_size(folder / "msgbase/MSGTXT.BBS"), (3u << 20) + 5);
    for (const char* sub : {".", "msgbase", "data", "reports"}) {
      EXPECT_FALSE(HoldsTemporaryFiles(folder / sub)) << sub;
    }
    fs::remove_all(folder);
  }
}

// Inputs are read before anything is written, so a missing one changes nothing.
TEST(IoFloorTest, MissingInputStopsBeforeAnyOutput) {
  fs::path folder = FloorFolder("io-floor-missing");
  fixture::ProgramResult result = fixture::RunProgram(
      "io_floor", {"--intent", "korvanex.cfg", "lists/AREAS.BBS", "--", "data/ECHO001.DAT=70"},
      folder);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(suite_test::TextOf(ReadBytes(folder / "data/ECHO001.DAT")), "old tallies");
  EXPECT_FALSE(HoldsTemporaryFiles(folder));
  EXPECT_FALSE(HoldsTemporaryFiles(folder / "data"));
  fs::remove_all(folder);
}

TEST(IoFloorTest, MalformedArgumentsWriteNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"korvanex.cfg"},                                // no outputs
      {"korvanex.cfg", "--"},                          // an empty output list
      {"korvanex.cfg", "--", "data/ECHO001.DAT"},      // no size
      {"korvanex.cfg", "--", "data/ECHO001.DAT=12k"},  // not a number
      {"korvanex.cfg", "--", "data/ECHO001.DAT=-1"},
      {"korvanex.cfg", "--", "=12"},                   // no name
      {"korvanex.cfg@", "--", "data/ECHO001.DAT=12"},  // no offset
      {"@5", "--", "data/ECHO001.DAT=12"},
      {"korvanex.cfg", "--", "data/ECHO001.DAT=1000000000000000"},
  };
  fs::path folder = FloorFolder("io-floor-usage");
  for (const auto& arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    EXPECT_EQ(fixture::RunProgram("io_floor", arguments, folder).ExitCode, 2);
    EXPECT_EQ(suite_test::TextOf(ReadBytes(folder / "data/ECHO001.DAT")), "old tallies");
    EXPECT_FALSE(HoldsTemporaryFiles(folder / "data"));
  }
  fs::remove_all(folder);
}

}  // namespace
