// Every stop names its file. Each program of the suite runs on a small board with each
// of its file calls in turn made to fail (every open, read, write, seek, flush, rename,
// unlink and close that a clean run makes on the board's files): a run that stops writes
// one line on standard error that names the file as the program formed it, its host
// path and the cause; a run that passes the fault over writes nothing there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/faults/shim_run.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// A day of the board's report period, which starts on Dec 1, 2026.
const time_t kRunDay = ShimClockOfDay(340);

// Two areas, tally files from an earlier run, MESSAGES.RA for TALVERIN.
void WriteBoard(const fs::path& folder, bool withScanPointer) {
  fixture::Board board;
  for (int area : {1, 2, 1}) {
    fixture::Message& message = board.Messages.emplace_back();
    message.Board = static_cast<uint8_t>(area);
    message.From = "Author " + std::to_string(area);
    message.OriginLine = " * Origin: Node (2:280/" + std::to_string(area) + ")";
  }
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board, {{1, "One"}, {2, "Two"}});
  fixture::WriteTallyFile(folder / "data" / "One.DAT", 740394, {{"Old Timer", "", 2, 2}});
  fixture::WriteMessagesRa(folder / "lists" / "MESSAGES.RA", {"One", "Two"});
  if (withScanPointer) fixture::WriteScanPointer(folder / "korvan.num", 0);
}

struct ProgramCase {
  const char* Program;
  std::vector<std::string> Arguments;
  bool WithScanPointer;
  std::string Keys = {};  // standard input
};

// "korvanex: can't open data\One.DAT (/tmp/x/data/One.DAT): hardware failure: ...": the
// DOS name, the host path below the board, a cause. The configuration stops name
// korvanex.cfg and its folder in their own words.
bool NamesItsFile(std::string errors, const std::string& program, const fs::path& board) {
  // korvastat's standard output is its export: its error line goes to standard error too.
  static const std::regex errorLine(
      "^(\nKORVANEX.CFG Not found, exiting errorlevel 5|"
      "\nConfiguration Incorrect, exiting errorlevel 10|"
      "Runtime error [0-9]{3} at [0-9A-F]{4}:[0-9A-F]{4}\\.)\n");
  if (program == "korvastat") errors = std::regex_replace(errors, errorLine, "");
  const std::string folder = fs::canonical(board).string();
  const std::regex fileStop("^" + program + ": can't [a-z ]+ [^ ()]+ \\(" + folder +
                            "/[^()]+\\): [a-z].*\n$");
  const std::regex configStop("^" + program + ": [^\n]*korvanex.cfg in " + folder +
                              "[^\n]*: [a-z][^\n]*\n$");
  return std::regex_match(errors, fileStop) || std::regex_match(errors, configStop);
}

TEST(NamedStopTest, EveryFailedCallOfEveryProgramNamesItsFile) {
  const ProgramCase programs[] = {
      {"korvanex", {"/r"}, true},
      {"korvanex", {"/n", "/r"}, true},
      {"korvanex", {"/r"}, false},
      {"talverin", {}, true},
      {"pinmark", {}, true},
      {"korvacfg", {}, true},
      // The board's name changed, the form accepted with F10, and saved.
      {"korvacfg", {}, true, "\rX\x1b[21~Y"},
      {"korvastat", {"--html", "page.html"}, true},
  };
  const fs::path scratch = suite_test::ScratchFolderForThisTest("named-stops");
  int stops = 0;
  for (const ProgramCase& p : programs) {
    std::string title = p.Program;
    for (const std::string& argument : p.Arguments) title += " " + argument;
    if (!p.WithScanPointer) title += ", first run";
    if (!p.Keys.empty()) title += ", saving";
    const fs::path reference = scratch / "reference";
    fs::remove_all(reference);
    WriteBoard(reference, p.WithScanPointer);
    const ShimRun clean = RunUnderShim(p.Program, p.Arguments, reference, {}, kRunDay, {}, p.Keys);
    ASSERT_EQ(clean.Result.ExitCode, 0) << title << "\n" << clean.Result.Errors;
    ASSERT_EQ(clean.Result.Errors, "") << title;
    if (!p.Keys.empty()) {
      ASSERT_NE(suite_test::ReadBytes(reference / "korvanex.cfg"),
                fixture::EncodeConfig(fixture::TestConfig()))
          << title << ": the keys saved nothing";
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
      // Opens also fail as a refused permission and as a full table of open files, whose
      // causes are told apart.
      std::vector<std::string> actions = {"EIO"};
      if (static_cast<Kind>(kind) == Kind::Open) actions = {"EIO", "EACCES", "EMFILE"};
      for (long at = 1; at <= clean.Counts.PerKind[static_cast<size_t>(kind)]; ++at) {
        for (const std::string& action : actions) {
          const fs::path board = scratch / "board";
          fs::remove_all(board);
          WriteBoard(board, p.WithScanPointer);
          const ShimFault fault{static_cast<Kind>(kind), at, action};
          const ShimRun run =
              RunUnderShim(p.Program, p.Arguments, board, fault, kRunDay, {}, p.Keys);
          const std::string where =
              title + ", " + KindName(fault.Call) + " " + std::to_string(at) + " " + action;
          if (run.Result.ExitCode == 0) {
            EXPECT_EQ(run.Result.Errors, "") << where;
            continue;
          }
          ++stops;
          EXPECT_TRUE(NamesItsFile(run.Result.Errors, p.Program, board)) << where << "\n"
                                                                         << run.Result.Errors;
        }
      }
    }
  }
  EXPECT_GT(stops, 100) << "a sweep that stops nothing tests nothing";
}

// Folders that a run looks a name up in, gone or never made: each stop names the file it
// was looking for and the folder that is missing.
TEST(NamedStopTest, MissingFolderOfEachSettingNamesTheFileAndTheFolder) {
  const struct {
    const char* Folder;
    const char* Program;
    std::vector<std::string> Arguments;
    int ExitCode;
    const char* Says;
  } cases[] = {
      {"data",
       "korvanex",
       {"/r"},
       3,
       "korvanex: can't open data\\One.DAT (@/data/One.DAT): path not found: there is no "
       "folder data in @\n"},
      {"msgbase",
       "korvanex",
       {"/r"},
       3,
       "korvanex: can't open msgbase\\MSGHDR.BBS (@/msgbase/MSGHDR.BBS): path not found: "
       "there is no folder msgbase in @\n"},
      {"lists",
       "korvanex",
       {"/r"},
       3,
       "korvanex: can't open lists\\AREAS.BBS (@/lists/AREAS.BBS): path not found: there is "
       "no folder lists in @\n"},
      {"reports",
       "korvanex",
       {"/r"},
       3,
       "korvanex: can't create reports\\One.rpt (@/reports/One.rpt): path not found: there "
       "is no folder reports in @\n"},
      {"msgbase",
       "pinmark",
       {},
       3,
       "pinmark: can't open msgbase\\MSGINFO.BBS (@/msgbase/MSGINFO.BBS): path not found: "
       "there is no folder msgbase in @\n"},
      {"lists",
       "talverin",
       {},
       3,
       "talverin: can't open lists/MESSAGES.RA (@/lists/MESSAGES.RA): path not found: there "
       "is no folder lists in @\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Program) + " without " + c.Folder);
    const fs::path board = suite_test::ScratchFolderForThisTest("missing-folder");
    WriteBoard(board, true);
    fs::rename(board / c.Folder, board / (std::string(c.Folder) + ".gone"));
    const fixture::ProgramResult result = fixture::RunProgram(c.Program, c.Arguments, board);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
    EXPECT_EQ(result.Errors, suite_test::WithFolder(c.Says, fs::canonical(board).string()));
    fs::remove_all(board);
  }
}

}  // namespace
}  // namespace faults
