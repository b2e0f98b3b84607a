// The start of a run: the usage screen, and a missing or short configuration file.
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

// Lays out a scratch folder with the default configuration, three default messages and the one
// area General. It holds no korvan.num, so one found after a run was made by that run. The caller
// picks the name, which lets a test hold two boards, and removes the folder.
fs::path BoardFolder(std::string_view name) {
  const fs::path folder = suite_test::MakeScratchFolder(name);
  fixture::Board board;
  board.Messages.resize(3);
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board, {{1, "General"}});
  return folder;
}

const char* const kUsage =
    "\n"
    "Tavo Oskel's little Quillmar Hudson Messagebase Traffic report\n"
    "\n"
    "USAGE:\n"
    "\n"
    "KORVANEX     [switches] \n"
    "\n"
    "   Switches:\n"
    "        /n        Begin new report period\n"
    "        /r        Write report.\n"
    "        /l        Local posters only.\n"
    "        /h        Display this screen.\n"
    "\n";

// Each case compares the folder before and after the run. The case without korvanex.cfg shows that
// the order holds: a run that looked for the file first would stop with exit code 5.
TEST(KorvanexStartTest, UsageScreenEndsBeforeTheConfigurationIsRead) {
  struct Case {
    std::vector<std::string> Arguments;
    bool WithConfig;
  };
  // Letter case and place don't matter: /H counts after /n, and /h wins over the --help behind it.
  // The unknown /x isn't reported either, as standard error must stay empty.
  const Case cases[] = {
      {{"/h"}, true}, {{"/n", "/H", "/r"}, true},           {{"/h"}, false},
      {{"/?"}, true}, {{"/r", "/x", "/h", "--help"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.front());
    const fs::path folder = BoardFolder("kvx-usage");
    if (!c.WithConfig) fs::remove(folder / "korvanex.cfg");
    const auto before = suite_test::SnapshotFolder(folder);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", c.Arguments, folder);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.RunLine, "") << "the usage screen is no run";
    EXPECT_EQ(result.Output, kUsage);
    EXPECT_EQ(result.Errors, "");
    EXPECT_EQ(suite_test::SnapshotFolder(folder), before);  // no tally, no korvan.num, nothing
    fs::remove_all(folder);
  }
}

// A mistyped switch is named on standard error and changes nothing: the run is the one
// without it, file for file (a mistyped /n starts no new period, a mistyped /r writes no
// area report).
TEST(KorvanexStartTest, ArgumentsThatAreNoSwitchAreNamedAndIgnored) {
  // Two like boards, one run with six wrong arguments and one run with none: whatever an argument
  // did in spite of its message would show as a difference between the folders.
  const fs::path folder = BoardFolder("kvx-typo");
  const fs::path plain = BoardFolder("kvx-notypo");
  // An argument must match a switch as a whole: /rn and /r/n aren't split into /r and /n, and
  // neither a dash nor a bare letter stands for the slash.
  const fixture::ProgramResult result =
      fixture::RunProgram("korvanex", {"/rn", "-r", "/nn", "/r/n", "n", ""}, folder);
  const fixture::ProgramResult reference = fixture::RunProgram("korvanex", {}, plain);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Errors,
            "korvanex: ignoring '/rn': not a switch\n"
            "korvanex: ignoring '-r': not a switch\n"
            "korvanex: ignoring '/nn': not a switch\n"
            "korvanex: ignoring '/r/n': not a switch\n"
            "korvanex: ignoring 'n': not a switch\n"
            "korvanex: ignoring '': not a switch\n");
  EXPECT_TRUE(fixture::IsRunLine(result.RunLine)) << result.RunLine;
  EXPECT_TRUE(result.RunLine.starts_with("KORVANEX 1.40 run of ")) << result.RunLine;
  EXPECT_NE(result.Output.find("Thank you for using a Oskel-Quillmar product."), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "reports" / "General.rpt"));
  // Has to come before the next run, which works in plain and changes its files.
  EXPECT_EQ(suite_test::SnapshotFolder(folder), suite_test::SnapshotFolder(plain));
  // The switches themselves say nothing.
  const fixture::ProgramResult switches =
      fixture::RunProgram("korvanex", {"/R", "/l", "/N", "/r"}, plain);
  EXPECT_EQ(switches.ExitCode, 0);
  EXPECT_EQ(switches.Errors, "");
  fs::remove_all(folder);
  fs::remove_all(plain);
}

// The Linux spellings of help give the help text, with the DOS switches, --check and
// the manual page; no screen, no file touched.
TEST(KorvanexStartTest, HelpTextEndsBeforeTheConfigurationIsRead) {
  for (const char* help : {"--help", "-h", "-?"}) {
    SCOPED_TRACE(help);
    const fs::path folder = BoardFolder("kvx-help");
    const auto before = suite_test::SnapshotFolder(folder);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r", help}, folder);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.RunLine, "");
    EXPECT_TRUE(result.Output.starts_with("korvanex: counts, per message area")) << result.Output;
    EXPECT_NE(result.Output.find("\n       korvanex --check | /h | --help | --version\n"),
              std::string::npos)
        << result.Output;
    EXPECT_TRUE(
        result.Output.ends_with("See korvanex(1), and korvanex.cfg(5) for the settings.\n"));
    EXPECT_EQ(result.Errors, "");
    EXPECT_EQ(suite_test::SnapshotFolder(folder), before);
    fs::remove_all(folder);
  }
}

TEST(KorvanexStartTest, VersionEndsAtOnceTouchingNoFile) {
  for (bool withConfig : {true, false}) {
    const fs::path folder = BoardFolder("kvx-version");
    if (!withConfig) fs::remove(folder / "korvanex.cfg");
    const auto before = suite_test::SnapshotFolder(folder);
    const fixture::ProgramResult result =
        fixture::RunProgram("korvanex", {"/n", "--version", "/r"}, folder);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, "KORVANEX 1.40\n");
    EXPECT_EQ(result.Errors, "");
    EXPECT_EQ(suite_test::SnapshotFolder(folder), before);
    fs::remove_all(folder);
  }
}

// A missing file ends with exit code 5, one shorter than the 276 bytes of a record with 10. The
// sizes 0 and 275 are the two ends of the range that is too short.
TEST(KorvanexStartTest, MissingOrShortConfigurationStops) {
  struct Case {
    std::string Name;
    int Size;  // -1: no file at all
    int ExitCode;
    std::string Line;
  };
  const Case cases[] = {
      {"missing", -1, 5, "KORVANEX.CFG Not found, exiting errorlevel 5"},
      {"empty", 0, 10, "Configuration Incorrect, exiting errorlevel 10"},
      {"275 bytes", 275, 10, "Configuration Incorrect, exiting errorlevel 10"},
  };
  for (const Case& c : cases) {
    const fs::path folder = BoardFolder("kvx-config");
    if (c.Size < 0) {
      fs::remove(folder / "korvanex.cfg");
    } else {
      // Cutting the valid file keeps its remaining bytes right, so the length alone is what stops
      // the run. The cast is reached only with sizes of 0 or more, as -1 took the branch above.
      std::vector<uint8_t> bytes = suite_test::ReadBytes(folder / "korvanex.cfg");
      bytes.resize(static_cast<size_t>(c.Size));
      fixture::WriteBytes(folder / "korvanex.cfg", bytes);
    }
    const auto before = suite_test::SnapshotFolder(folder);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r", "/n"}, folder);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Name;
    // The title on row 6, an empty line, the message on row 8.
    EXPECT_EQ(result.Output,
              "\nQuillmar's Little Hudson Messagebase Traffic Report\n\n" + c.Line + "\n")
        << c.Name;
    EXPECT_EQ(suite_test::SnapshotFolder(folder), before) << c.Name;
    fs::remove_all(folder);
  }
}

// The program opens its configuration for reading and writing, so a file without write permission
// gives the same exit code 5 as none at all.
TEST(KorvanexStartTest, ReadOnlyConfigurationCountsAsMissing) {
  const fs::path folder = BoardFolder("kvx-rocfg");
  fs::permissions(folder / "korvanex.cfg", fs::perms::owner_read | fs::perms::group_read);
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {}, folder);
  EXPECT_EQ(result.ExitCode, 5);
  EXPECT_FALSE(fs::exists(folder / "korvan.num"));
  fs::remove_all(folder);
}

}  // namespace

namespace {

// The screen lines of a cron run go to a reader that may quit early; the run itself
// must still finish and put its files in place.
TEST(KorvanexStartTest, RunFinishesWhenTheReaderOfItsOutputHasGone) {
  const fs::path folder = BoardFolder("kvx-pipe");
  // The shell starts korvanex here, so it gets the full path; the single quotes added below keep a
  // path with spaces in one piece.
  const std::string korvanex = (fixture::BinFolder() / "korvanex").string();
  // The command true ends at once and closes the reading end of the pipe, so after 0.3 seconds
  // korvanex writes its screen lines to a pipe nobody reads. Descriptor 3 is a copy of the shell's
  // own output, made before the pipe, and carries the exit code out; on echo's normal output it
  // would be lost. A korvanex killed by SIGPIPE would show 141 (128 + 13) in place of 0.
  const fixture::ProgramResult result =
      fixture::RunProgram("/bin/sh",
                          {"-c", "exec 3>&1; status=$( { sleep 0.3; '" + korvanex +
                                     "' /r; echo $? >&3; } | true ); "
                                     "exit 0"},
                          folder);
  EXPECT_EQ(result.Output, "0\n");  // korvanex's own exit code; the reader quit before it started
  EXPECT_TRUE(fs::exists(folder / "reports" / "SUMMARY.RPT"));
  EXPECT_TRUE(fs::exists(folder / "reports" / "General.rpt"));
  EXPECT_TRUE(fs::exists(folder / "korvan.num"));
  fs::remove_all(folder);
}

}  // namespace
