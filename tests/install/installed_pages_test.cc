// The installed manual pages: rendered by man(1) without a warning, found through
// MANPATH, and in agreement with what the installed programs print, line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shared/suite_version.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/install/installed_suite.h"
#include "tests/support/file_reads.h"

namespace installed {
namespace {

TEST_F(InstalledPages, RenderWithoutWarningsAndAreFoundThroughManpath) {
  for (const auto& entry : fs::recursive_directory_iterator(Prefix() / "share/man")) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    fixture::ProgramResult result = Man("--warnings -l " + entry.path().string(), true);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, "");
  }
  setenv("MANPATH", (Prefix() / "share/man").c_str(), 1);
  EXPECT_EQ(Man("-w korvanex").Output, (Prefix() / "share/man/man1/korvanex.1.gz").string() + "\n");
  EXPECT_EQ(Man("-w 5 korvanex.cfg").Output,
            (Prefix() / "share/man/man5/korvanex.cfg.5.gz").string() + "\n");
  EXPECT_EQ(Man("-w 5 korvan.db").Output,
            (Prefix() / "share/man/man5/korvan.db.5.gz").string() + "\n");
  unsetenv("MANPATH");
}

// Every page's foot names the suite and its one version, the version its programs show.
TEST_F(InstalledPages, FootOfEveryPageNamesTheSuitesVersion) {
  const std::string suite = "KORVANEX " + std::string(shared::kSuiteVersion) + " ";
  size_t pages = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Prefix() / "share/man")) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    const std::vector<std::string> lines = NonEmptyLines(Man("-l " + entry.path().string()).Output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(suite, 0), 0u) << lines.back();
    ++pages;
  }
  EXPECT_EQ(pages, 7u);
}

// ---- the folders the cases run in -----------------------------------------------------

void WriteBoard(const fs::path& folder, const shared::ConfigRecord& config) {
  fixture::Board board;
  board.Messages.resize(3);
  fixture::WriteTestFolder(folder, config, board, {{1, "General"}});
}

void Empty(const fs::path&) {}
void ShortConfig(const fs::path& folder) {
  fixture::WriteBytes(folder / "korvanex.cfg", std::vector<uint8_t>(275, 0));
}
void SmallBoard(const fs::path& folder) { WriteBoard(folder, fixture::TestConfig()); }
void DemoBoard(const fs::path& folder) { fixture::WriteDemoBoard(folder); }
// The counters of Pinmark's page.
void PinmarkPageBoard(const fs::path& folder) {
  fixture::Board board;
  board.LowMessage = 1;
  board.HighMessage = board.MessageTotal = 3000;
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board, {});
}
// The message base on drive C:, and no dosdevices folder to find the drive.
void BoardOnDriveC(const fs::path& folder) {
  shared::ConfigRecord config = fixture::TestConfig();
  config.MessageBasePath.Assign("C:\\RA\\MSGBASE");
  WriteBoard(folder, config);
}
// MSGHDR.BBS cut inside its third header.
void CutHeaders(const fs::path& folder) {
  SmallBoard(folder);
  fs::resize_file(folder / "msgbase/MSGHDR.BBS", 500);
}
void NoMessageBaseFolder(const fs::path& folder) {
  SmallBoard(folder);
  fs::remove_all(folder / "msgbase");
}
void NoAreaList(const fs::path& folder) {
  SmallBoard(folder);
  fs::remove(folder / "lists/AREAS.BBS");
}
void ReadOnlyConfig(const fs::path& folder) {
  SmallBoard(folder);
  fs::permissions(folder / "korvanex.cfg",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// What a program prints stands in its page as the page quotes it: the first `First` and
// the last `Last` lines of the stream that hold more than blanks, with the test's folder
// written as the page's /srv/bbs/stats.
constexpr size_t kAll = std::numeric_limits<size_t>::max();

struct QuotedCase {
  const char* Name;
  std::string Program;
  std::vector<std::string> Arguments;
  void (*Prepare)(const fs::path& folder);
  enum { Output, Errors, Closing } Stream;
  size_t First, Last;
  std::string Keys = {};
};

void PrintTo(const QuotedCase& c, std::ostream* os) { *os << c.Name; }

class QuotedTexts : public InstalledPages, public testing::WithParamInterface<QuotedCase> {};

TEST_P(QuotedTexts, StandInThePage) {
  const QuotedCase& c = GetParam();
  c.Prepare(Folder);
  const fixture::ProgramResult result = Run(c.Program, c.Arguments, c.Keys);
  const std::string& stream = c.Stream == QuotedCase::Output   ? result.Output
                              : c.Stream == QuotedCase::Errors ? result.Errors
                                                               : result.ClosingLine;
  const std::vector<std::string> printed = NonEmptyLines(AsInPage(stream));
  ASSERT_FALSE(printed.empty()) << "exit code " << result.ExitCode;
  std::vector<std::string> quoted;
  for (size_t k = 0; k < printed.size(); ++k)
    if (k < c.First || k + c.Last >= printed.size()) quoted.push_back(printed[k]);
  const std::vector<std::string> page = RenderedLines(PageOf(c.Program));
  for (const std::string& line : quoted)
    EXPECT_NE(std::find(page.begin(), page.end(), line), page.end()) << line;
}

const QuotedCase kQuotedCases[] = {
    // The usage screen, the version lines and the help texts.
    {"KorvanexUsage", "korvanex", {"/h"}, Empty, QuotedCase::Output, kAll, 0},
    {"KorvanexVersion", "korvanex", {"--version"}, Empty, QuotedCase::Output, kAll, 0},
    {"KorvacfgVersion", "korvacfg", {"--version"}, Empty, QuotedCase::Output, kAll, 0},
    {"TalverinVersion", "talverin", {"--version"}, Empty, QuotedCase::Output, kAll, 0},
    {"PinmarkVersion", "pinmark", {"--version"}, Empty, QuotedCase::Output, kAll, 0},
    {"KorvastatVersion", "korvastat", {"--version"}, Empty, QuotedCase::Output, kAll, 0},
    {"KorvanexHelp", "korvanex", {"--help"}, Empty, QuotedCase::Output, kAll, 0},
    {"KorvacfgHelp", "korvacfg", {"--help"}, Empty, QuotedCase::Output, kAll, 0},
    {"TalverinHelp", "talverin", {"-?"}, Empty, QuotedCase::Output, kAll, 0},
    {"PinmarkHelp", "pinmark", {"/?"}, Empty, QuotedCase::Output, kAll, 0},
    {"KorvastatHelp", "korvastat", {"--help"}, Empty, QuotedCase::Output, kAll, 0},
    // An argument that is not a switch.
    {"KorvanexIgnores", "korvanex", {"/rn"}, SmallBoard, QuotedCase::Errors, kAll, 0},
    {"KorvacfgIgnores", "korvacfg", {"x"}, Empty, QuotedCase::Errors, kAll, 0},
    {"TalverinIgnores", "talverin", {"x"}, Empty, QuotedCase::Errors, 1, 0},
    {"PinmarkIgnores", "pinmark", {"x"}, SmallBoard, QuotedCase::Errors, kAll, 0},
    {"KorvastatNoForm", "korvastat", {}, SmallBoard, QuotedCase::Errors, kAll, 0},
    {"KorvastatTwoForms", "korvastat", {"--json", "--csv"}, SmallBoard, QuotedCase::Errors, 1, 0},
    {"KorvastatNoPageFile", "korvastat", {"--html"}, SmallBoard, QuotedCase::Errors, 1, 0},
    {"KorvastatDashH", "korvastat", {"-h"}, SmallBoard, QuotedCase::Errors, 1, 0},
    // A missing or short korvanex.cfg, on the screen and on standard error.
    {"KorvanexNoConfig", "korvanex", {}, Empty, QuotedCase::Output, 0, 1},
    {"KorvanexNoConfigCause", "korvanex", {}, Empty, QuotedCase::Errors, kAll, 0},
    {"KorvanexShort", "korvanex", {}, ShortConfig, QuotedCase::Output, 0, 1},
    {"KorvanexShortCause", "korvanex", {}, ShortConfig, QuotedCase::Errors, kAll, 0},
    {"TalverinNoConfig", "talverin", {}, Empty, QuotedCase::Output, 0, 1},
    {"TalverinNoConfigCause", "talverin", {}, Empty, QuotedCase::Errors, kAll, 0},
    {"TalverinShort", "talverin", {}, ShortConfig, QuotedCase::Output, 0, 1},
    {"PinmarkNoConfig", "pinmark", {}, Empty, QuotedCase::Output, 0, 1},
    {"PinmarkNoConfigCause", "pinmark", {}, Empty, QuotedCase::Errors, kAll, 0},
    {"PinmarkShort", "pinmark", {}, ShortConfig, QuotedCase::Output, 0, 1},
    {"KorvastatNoConfig", "korvastat", {"--json"}, Empty, QuotedCase::Errors, kAll, 0},
    {"KorvastatShort", "korvastat", {"--csv"}, ShortConfig, QuotedCase::Errors, kAll, 0},
    // The line on standard error of the run-time error stop.
    {"KorvanexNoDrive", "korvanex", {}, BoardOnDriveC, QuotedCase::Errors, kAll, 0},
    {"KorvanexCutHeaders", "korvanex", {}, CutHeaders, QuotedCase::Errors, kAll, 0},
    {"TalverinNoMessagesRa", "talverin", {}, SmallBoard, QuotedCase::Errors, kAll, 0},
    {"PinmarkNoMessageBase", "pinmark", {}, NoMessageBaseFolder, QuotedCase::Errors, kAll, 0},
    {"KorvastatNoAreaList", "korvastat", {"--json"}, NoAreaList, QuotedCase::Errors, 0, 1},
    {"KorvacfgReadOnly", "korvacfg", {}, ReadOnlyConfig, QuotedCase::Errors, kAll, 0, "Y"},
    // What a run writes.
    {"PinmarkBanner", "pinmark", {}, PinmarkPageBoard, QuotedCase::Output, 0, 5},
    {"KorvanexDemoLog", "korvanex", {"/r"}, DemoBoard, QuotedCase::Output, 8, 1},
    {"KorvanexDemoClosingLine", "korvanex", {"/r"}, DemoBoard, QuotedCase::Closing, kAll, 0},
};

INSTANTIATE_TEST_SUITE_P(Programs, QuotedTexts, testing::ValuesIn(kQuotedCases),
                         [](const testing::TestParamInfo<QuotedCase>& caseInfo) {
                           return std::string(caseInfo.param.Name);
                         });

// The first line of a log, as the page of each program shows it: the same name and
// version, and a date and time of the same shape.
TEST_F(InstalledPages, RunLinesHaveTheShapeThePagesShow) {
  SmallBoard(Folder);
  for (const std::string program : {"korvanex", "korvacfg", "talverin", "pinmark"}) {
    SCOPED_TRACE(program);
    const fixture::ProgramResult result = Run(program, {});
    ASSERT_TRUE(fixture::IsRunLine(result.RunLine)) << result.Output;
    std::string shape;
    for (char c : result.RunLine) {
      if (c >= '0' && c <= '9')
        shape += "[0-9]";
      else if (c == '.')
        shape += "\\.";
      else
        shape += c;
    }
    EXPECT_TRUE(std::regex_search(RenderedText(PageOf(program)), std::regex(shape)))
        << result.RunLine;
  }
}

// The log of the demo board's first run is as long as korvanex(1) says.
TEST_F(InstalledPages, TheDemoLogIsAsLongAsThePageSays) {
  fixture::WriteDemoBoard(Folder);
  const fixture::ProgramResult result = Run("korvanex", {"/r"});
  ASSERT_EQ(result.ExitCode, 0) << result.Errors;
  const size_t lines =
      1 + static_cast<size_t>(std::count(result.Output.begin(), result.Output.end(), '\n'));
  const std::string phrase = "appends " + std::to_string(lines) + " lines to the log";
  EXPECT_NE(RenderedText(PageOf("korvanex")).find(phrase), std::string::npos) << phrase;
}

// KORVACFG at a terminal that can't place the cursor: exit code 1 and the line of its
// page, for each way TERM can say so.
TEST_F(InstalledPages, KorvacfgRefusesATerminalWithoutCursorControlAsItsPageSays) {
  const std::string page = RenderedText(PageOf("korvacfg"));
  const std::vector<std::string> pageLines = RenderedLines(PageOf("korvacfg"));
  for (const std::string term : {"TERM=dumb", "TERM=", "-u TERM"}) {
    SCOPED_TRACE(term);
    // script(1) gives the program a terminal for its input and output.
    const std::string command = "env " + term + " " + Installed("korvacfg").string();
    const fixture::ProgramResult result =
        fixture::RunProgram("/usr/bin/script", {"-qec", command, "/dev/null"}, Folder);
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    const std::vector<std::string> printed = NonEmptyLines(result.Output);
    ASSERT_EQ(printed.size(), 1u) << result.Output;
    const std::string& line = printed[0];
    const size_t open = line.find('('), close = line.find(')');
    ASSERT_TRUE(open != std::string::npos && close > open) << line;
    if (term == "TERM=dumb")
      EXPECT_NE(std::find(pageLines.begin(), pageLines.end(), line), pageLines.end()) << line;
    else
      EXPECT_NE(page.find(line.substr(open + 1, close - open - 1)), std::string::npos) << line;
    EXPECT_EQ(suite_test::EntriesOf(Folder), std::set<std::string>{});
  }
}

}  // namespace
}  // namespace installed
