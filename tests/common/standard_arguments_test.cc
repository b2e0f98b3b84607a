// The arguments that every program answers alike, run as an operator runs them: --help
// and --version end at once and touch no file; an argument a program does not take is
// named on standard error and the run is the one without it. (KORVANEX's own usage
// screen and switches are tested with its other start-up cases.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A folder in which each program would do its whole work: a board, its area list and
// the MESSAGES.RA that TALVERIN reads.
fs::path WorkFolder(std::string_view name) {
  const fs::path folder = suite_test::MakeScratchFolder(name);
  fixture::Board board;
  board.Messages.resize(3);
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board, {{1, "General"}});
  fixture::WriteMessagesRa(folder / "lists" / "MESSAGES.RA", {"General", "", "Sysop Only"});
  return folder;
}

struct Program {
  std::string Command;
  std::string Name;
  std::string Help;
};

const Program kPrograms[] = {
    {"korvacfg", "KORVACFG",
     "korvacfg: edits korvanex.cfg, the settings of the KORVANEX suite, in a full-screen form.\n"
     "It works in the current folder: korvanex.cfg is read there, and created or written\n"
     "there. It needs a terminal that can place the cursor, or keys piped in.\n"
     "Usage: korvacfg [--print | --help | --version]\n"
     "  --print    write the settings as text, one Name: value a line, and end\n"
     "See korvacfg(1), and korvanex.cfg(5) for the settings.\n"},
    {"talverin", "TALVERIN",
     "talverin: builds the area list AREAS.RPT from the board definitions in MESSAGES.RA.\n"
     "It works in the current folder on korvanex.cfg, whose area list folder holds both.\n"
     "Usage: talverin [--help | --version]\n"
     "See talverin(1).\n"},
    {"pinmark", "Pinmark",
     "pinmark: sets KORVANEX's scan pointer korvan.num to the newest message of the\n"
     "message base, so that counting starts from now.\n"
     "It works in the current folder on korvanex.cfg, which names the message base;\n"
     "korvan.num is written there.\n"
     "Usage: pinmark [--help | --version]\n"
     "See pinmark(1).\n"},
};

TEST(StandardArguments, HelpAndVersionEndAtOnceTouchingNoFile) {
  struct Case {
    std::vector<std::string> Arguments;
    bool Version;
  };
  const Case cases[] = {
      {{"--help"}, false},
      {{"-h"}, false},
      {{"-?"}, false},
      {{"/?"}, false},
      {{"x", "--help"}, false},
      {{"--version"}, true},
      {{"x", "--version", "--help"}, true},
  };
  for (const Program& program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(program.Command + " " + c.Arguments.back());
      const fs::path folder = WorkFolder("args-help");
      const auto before = suite_test::SnapshotFolder(folder);
      const fixture::ProgramResult result =
          fixture::RunProgram(program.Command, c.Arguments, folder);
      EXPECT_EQ(result.ExitCode, 0);
      EXPECT_EQ(result.RunLine, "");
      EXPECT_EQ(result.Output, c.Version ? program.Name + " 1.40\n" : program.Help);
      EXPECT_EQ(result.Errors, "");
      EXPECT_EQ(suite_test::SnapshotFolder(folder), before);
      fs::remove_all(folder);
    }
  }
}

TEST(StandardArguments, VersionNeedsNoConfiguration) {
  for (const Program& program : kPrograms) {
    const fs::path folder = suite_test::MakeScratchFolder("args-version");
    const fixture::ProgramResult result =
        fixture::RunProgram(program.Command, {"--version"}, folder);
    EXPECT_EQ(result.ExitCode, 0) << program.Command;
    EXPECT_EQ(result.Output, program.Name + " 1.40\n");
    EXPECT_TRUE(suite_test::EntriesOf(folder).empty()) << program.Command;
    fs::remove_all(folder);
  }
}

// They take no arguments: each one is named, and the run is the one without arguments,
// output and files alike, with the run line first.
TEST(StandardArguments, OtherArgumentsAreNamedAndTheRunGoesOn) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.Command);
    const fs::path folder = WorkFolder("args-other");
    const fs::path reference = WorkFolder("args-none");
    const fixture::ProgramResult result =
        fixture::RunProgram(program.Command, {"/h", "-x", "two words", "bell\a"}, folder);
    const fixture::ProgramResult plain = fixture::RunProgram(program.Command, {}, reference);
    const std::string head = program.Command + ": ignoring '";
    EXPECT_EQ(result.Errors, head + "/h': not a switch\n" + head + "-x': not a switch\n" + head +
                                 "two words': not a switch\n" + head + "bell?': not a switch\n");
    EXPECT_EQ(plain.Errors, "");
    EXPECT_EQ(result.ExitCode, plain.ExitCode);
    EXPECT_EQ(result.Output, plain.Output);
    EXPECT_TRUE(fixture::IsRunLine(result.RunLine)) << result.RunLine;
    EXPECT_TRUE(result.RunLine.starts_with(program.Name + " 1.40 run of ")) << result.RunLine;
    EXPECT_EQ(suite_test::SnapshotFolder(folder), suite_test::SnapshotFolder(reference));
    fs::remove_all(folder);
    fs::remove_all(reference);
  }
}

}  // namespace
