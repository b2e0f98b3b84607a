// Runs that go on as usual but tell the operator on standard error what looks wrong:
// a scan pointer above the newest message (a packed, renumbered base), a report period
// that starts after today; and the stop of a korvan.num cut short, which says what mends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/calendar.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Five messages make 5 the newest number, which the pointer test relies on; all lie in area 1, the
// one that BoardFolder lists.
fixture::Board FiveMessages() {
  fixture::Board board;
  for (const char* from : {"Ann", "Bob", "Ann", "Cid", "Dee"})
    board.Messages.push_back(fixture::PostWithOrigin(from, 1));
  return board;
}

// The default start draws no period warning, so the pointer tests can check standard error without
// one mixed in. Only the period test passes a start of its own.
fs::path BoardFolder(std::string_view name, int32_t reportStart = 740394) {
  const fs::path folder = suite_test::MakeScratchFolder(name);
  fixture::WriteTestFolder(folder, fixture::TestConfig("Test Board", "2:280/100", reportStart),
                           FiveMessages(), {{1, "General"}});
  return folder;
}

// The edge lies between 5 and 6 on a base whose newest message is 5: a pointer of 6 is warned of,
// 5 is not. The warning stops nothing, so all four cases must end with exit code 0 and the pointer
// at 5, even where that lowers it from 13617.
TEST(KorvanexWarningsTest, ScanPointerAboveTheNewestMessageIsTold) {
  struct Case {
    const char* Label;
    uint16_t Pointer;
    bool Warned;
  };
  const Case cases[] = {
      {"packed base: pointer far above the newest", 13617, true},
      {"pointer one above the newest", 6, true},
      {"pointer at the newest: nothing new, nothing told", 5, false},
      {"pointer below the newest", 3, false},
  };
  for (const Case& c : cases) {
    const fs::path folder = BoardFolder("kvx-renumbered");
    fixture::WriteScanPointer(folder / "korvan.num", c.Pointer);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
    EXPECT_EQ(result.ExitCode, 0) << c.Label << result.Errors;
    const std::string warning =
        "korvanex: the message base looks renumbered (packed): the scan pointer " +
        std::to_string(c.Pointer) +
        " is above its newest message 5, so messages written since the last run may not have "
        "been counted -- run korvanex before packing the base, and pinmark right after it\n";
    EXPECT_EQ(result.Errors, c.Warned ? warning : "") << c.Label;
    // The run itself is the one it always was: the pointer goes to the newest message.
    EXPECT_EQ(suite_test::ReadBytes(folder / "korvan.num"), (std::vector<uint8_t>{5, 0}))
        << c.Label;
    EXPECT_NE(result.ClosingLine.find("scan pointer " + std::to_string(c.Pointer) + " to 5."),
              std::string::npos)
        << c.Label << result.ClosingLine;
    fs::remove_all(folder);
  }
}

TEST(KorvanexWarningsTest, ReportPeriodAfterTodayIsTold) {
  const int32_t today = shared::TodayDayNumber();
  const std::string later = shared::DateText(today + 1000);
  const std::string now = shared::DateText(today);
  struct Case {
    const char* Label;
    int32_t Start;
    std::vector<std::string> Switches;
    std::string Warning;
  };
  // A start 1000 days ahead gives one line without /n and a different one with it, as /n ends that
  // period. A start equal to today is the edge and isn't told; a start 30 days back with /n is the
  // ordinary change of period.
  const Case cases[] = {
      {"start after today",
       today + 1000,
       {"/r"},
       "korvanex: the report period starts on " + later + ", after today, " + now +
           " -- check the clock, or set the report start with korvacfg\n"},
      {"/n while today is before the period's start",
       today + 1000,
       {"/r", "/n"},
       "korvanex: the new report period starts today, " + now +
           ", before the start of the period it ends, " + later +
           " -- check the clock: it was ahead when that period began, or is behind now\n"},
      {"start today", today, {"/r"}, ""},
      {"start in the past, /n", today - 30, {"/n"}, ""},
  };
  for (const Case& c : cases) {
    const fs::path folder = BoardFolder("kvx-future-start", c.Start);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", c.Switches, folder);
    EXPECT_EQ(result.ExitCode, 0) << c.Label << result.Errors;
    // Equality also shows that the /n case gives its own line alone, not both.
    EXPECT_EQ(result.Errors, c.Warning) << c.Label;
    fs::remove_all(folder);
  }
}

// A scan pointer takes two bytes, so an empty file and a single byte are both too short. The lone
// 7 isn't taken as the number 7: the run stops with exit code 100.
TEST(KorvanexWarningsTest, KorvanNumCutShortSaysWhatMendsIt) {
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{7}}) {
    const fs::path folder = BoardFolder("kvx-cut-pointer");
    fixture::WriteBytes(folder / "korvan.num", bytes);
    const auto before = suite_test::SnapshotFolder(folder);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
    EXPECT_EQ(result.ExitCode, 100);
    // The program prints the resolved path, hence canonical, which follows links in the scratch
    // folder's path. The part compared here ends with the byte count, 0 or 1.
    EXPECT_TRUE(result.Errors.starts_with(
        "korvanex: can't read korvan.num (" + fs::canonical(folder).string() +
        "/korvan.num): a record ends early: the file has " + std::to_string(bytes.size())))
        << result.Errors;
    EXPECT_TRUE(result.Errors.ends_with(
        "(damaged or cut short?) -- run pinmark to set it to the newest message, or remove it "
        "to count the whole base again\n"))
        << result.Errors;
    // The cut file is already in the first snapshot, so the run must leave it as it is, neither
    // mending nor replacing it.
    EXPECT_EQ(suite_test::SnapshotFolder(folder), before);
    fs::remove_all(folder);
  }
}

}  // namespace
