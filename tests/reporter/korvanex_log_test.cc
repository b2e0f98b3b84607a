// KORVANEX from cron: with its output in a log, a run reads as the run's messages, one
// line per area and progress row with its last value, headed by the run line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The elapsed time depends on the clock: its figure is left out.
std::string WithoutElapsedFigure(const std::string& log) {
  return std::regex_replace(log, std::regex("Time elapsed: [0-9]+ Seconds\\."),
                            "Time elapsed: N Seconds.");
}

const char* const kHead =
    "\n"
    "Quillmar's Little Hudson Messagebase Traffic Report\n"
    "\n"
    "Version 1.40, Fri, Jul  3, 1992\n"
    "\n"
    "\n"
    "\n";

TEST(KorvanexLogTest, EachProgressRowGivesOneLinePerAreaWithItsLastValue) {
  const fs::path folder = suite_test::MakeScratchFolder("kvx-log");
  fixture::Board board;
  for (const auto& [from, area] : {std::pair{"Ann", 1},
                                   {"Bob", 1},
                                   {"ann", 1},
                                   {"Cid", 1},
                                   {"Dee", 2},
                                   {"Eve", 1},
                                   {"Dee", 2}}) {
    fixture::Message& message = board.Messages.emplace_back();
    message.Board = static_cast<uint8_t>(area);
    message.From = from;
  }
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board,
                           {{1, "General"}, {2, "Sysop Only"}, {3, "Empty"}});

  const fixture::ProgramResult first = fixture::RunProgram("korvanex", {"/r"}, folder);
  ASSERT_EQ(first.ExitCode, 0) << first.Output;
  EXPECT_TRUE(fixture::IsRunLine(first.RunLine)) << first.RunLine;
  EXPECT_TRUE(first.RunLine.starts_with("KORVANEX 1.40 run of ")) << first.RunLine;
  EXPECT_EQ(WithoutElapsedFigure(first.Output),
            std::string(kHead) +
                "          Scanning General\n"
                "Area 1 Number of posters = 4\n"
                "Writing report for General\n"
                "          Scanning SysopOnly\n"
                "Area 2 Number of posters = 1\n"
                "Writing report for SysopOnly\n"
                "          Scanning Empty\n"
                "Writing Summary Report.\n"
                "Time elapsed: N Seconds.\n"
                "Thank you for using a Oskel-Quillmar product.\n");

  // Nothing new, no reports: the scanning rows and the empty line each area begins with.
  const fixture::ProgramResult second = fixture::RunProgram("korvanex", {}, folder);
  ASSERT_EQ(second.ExitCode, 0) << second.Output;
  EXPECT_EQ(WithoutElapsedFigure(second.Output),
            std::string(kHead) +
                "          Scanning General\n"
                "\n"
                "          Scanning SysopOnly\n"
                "\n"
                "          Scanning Empty\n"
                "Writing Summary Report.\n"
                "Time elapsed: N Seconds.\n"
                "Thank you for using a Oskel-Quillmar product.\n");
  fs::remove_all(folder);
}

// The demo board's first run credits a few hundred messages of about 120 authors in five
// areas: the log still has only a few lines per area.
TEST(KorvanexLogTest, FirstRunOfTheDemoBoardIsAShortLog) {
  const fs::path folder = suite_test::MakeScratchFolder("kvx-demo-log");
  fixture::WriteDemoBoard(folder);
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string log = result.RunLine + "\n" + result.Output;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 26) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\x1b'), 0);
  fs::remove_all(folder);
}

}  // namespace
