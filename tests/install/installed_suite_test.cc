// The installed suite: `cmake --install --prefix` of this build into a scratch folder,
// every file in its usual place, each installed program run on a small board written in
// a scratch folder, and the manual pages rendered by man(1) without a warning and in
// agreement with what the programs print.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/fixture_writer/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kPrograms = {"korvanex", "korvacfg", "talverin", "pinmark",
                                            "korvastat"};

class InstalledSuite : public testing::Test {
 protected:
  // One installation per test process, shared by its tests.
  static void SetUpTestSuite() {
    Prefix = new fs::path(fixture::MakeScratchFolder("installed") / "prefix");
    fixture::ProgramResult install = fixture::RunProgram(
        CMAKE_COMMAND_PATH, {"--install", SUITE_BINARY_DIR, "--prefix", Prefix->string()},
        fs::current_path());
    InstallExitCode = install.ExitCode;
    InstallOutput = new std::string(install.Output);
  }
  static void TearDownTestSuite() {
    delete Prefix;
    delete InstallOutput;
  }
  void SetUp() override {
    ASSERT_EQ(InstallExitCode, 0) << *InstallOutput;
    Folder = fixture::ScratchFolderForThisTest("installed");
  }

  static fs::path Installed(const std::string& program) { return *Prefix / "bin" / program; }
  fixture::ProgramResult Run(const std::string& program, const std::vector<std::string>& args,
                             const std::string& keys = {}) const {
    return fixture::RunProgram(Installed(program).string(), args, Folder, keys);
  }
  // A board of three messages by two authors on boards 1 and 7, numbered 10 to 12.
  void WriteSmallBoard() const {
    fixture::Board board;
    for (auto [number, boardNumber, from] :
         {std::tuple{10, 1, "Joe Miller"}, {11, 1, "Ann Baker"}, {12, 7, "Joe Miller"}}) {
      fixture::Message message;
      message.Number = static_cast<int16_t>(number);
      message.Board = static_cast<uint8_t>(boardNumber);
      message.From = from;
      board.Messages.push_back(message);
    }
    fixture::WriteTestFolder(Folder, fixture::TestConfig("Small Board"), board,
                             {{1, "General Chat"}, {7, "Sysop Only"}});
  }
  std::string FileText(const fs::path& file) const {
    return fixture::TextOf(fixture::ReadBytes(Folder / file));
  }

  static fs::path* Prefix;
  static int InstallExitCode;
  static std::string* InstallOutput;
  fs::path Folder;
};

fs::path* InstalledSuite::Prefix = nullptr;
int InstalledSuite::InstallExitCode = -1;
std::string* InstalledSuite::InstallOutput = nullptr;

TEST_F(InstalledSuite, PutsProgramsPagesAndReadmeInTheirPlaces) {
  for (const std::string& program : kPrograms) {
    struct stat info {};
    ASSERT_EQ(stat(Installed(program).c_str(), &info), 0) << program;
    EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & S_IXOTH) != 0) << program;
    EXPECT_TRUE(fs::is_regular_file(*Prefix / "share/man/man1" / (program + ".1"))) << program;
  }
  EXPECT_TRUE(fs::is_regular_file(*Prefix / "share/man/man5/korvanex.cfg.5"));
  EXPECT_TRUE(fs::is_regular_file(*Prefix / "share/doc/korvanex/README.md"));
  // Nothing lands outside the prefix (an absolute destination would, and would break
  // the package too).
  std::istringstream lines(*InstallOutput);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("-- Installing: ", 0) != 0 && line.rfind("-- Up-to-date: ", 0) != 0) continue;
    EXPECT_EQ(line.substr(15, Prefix->string().size() + 1), Prefix->string() + "/") << line;
  }
}

TEST_F(InstalledSuite, KorvanexShowsItsUsageAndEnds0) {
  fixture::ProgramResult result = Run("korvanex", {"/h"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output,
            "\nTavo Oskel's little Quillmar Hudson Messagebase Traffic report\n\nUSAGE:\n\n"
            "KORVANEX     [switches] \n\n   Switches:\n"
            "        /n        Begin new report period\n"
            "        /r        Write report.\n"
            "        /l        Local posters only.\n"
            "        /h        Display this screen.\n\n");
}

TEST_F(InstalledSuite, KorvanexCountsTheBoardAndWritesItsReports) {
  WriteSmallBoard();
  fixture::ProgramResult result = Run("korvanex", {"/r"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string summary = FileText("reports/SUMMARY.RPT");
  EXPECT_NE(summary.find("\r\nGeneralChat      ------         2 Messages by     2 authors.\r\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("\r\nSysopOnly        ------         1 Messages by     1 authors.\r\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(FileText("reports/GeneralC.rpt").find("     Total = 2   by 2 authors.\r\n"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(Folder / "reports/SysopOnl.rpt"));
  EXPECT_EQ(fixture::ReadBytes(Folder / "korvan.num"), (std::vector<uint8_t>{12, 0}));
}

TEST_F(InstalledSuite, PinmarkSetsTheScanPointerToTheNewestMessage) {
  WriteSmallBoard();
  fixture::ProgramResult result = Run("pinmark", {});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("\nKORVANEX Last-read pointer set at message number 12\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(fixture::ReadBytes(Folder / "korvan.num"), (std::vector<uint8_t>{12, 0}));
}

TEST_F(InstalledSuite, TalverinWritesTheAreaListFromMessagesRa) {
  WriteSmallBoard();
  std::vector<std::string> names(200);
  names[0] = "General Chat";
  names[44] = "Sysop Only";
  fixture::WriteMessagesRa(Folder / "lists/MESSAGES.RA", names);
  fixture::ProgramResult result = Run("talverin", {});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(FileText("lists/AREAS.RPT"),
            "   Small Board\r\n;\r\n  1 General_Chat\r\n 45 Sysop_Only\r\n");
}

TEST_F(InstalledSuite, KorvacfgCreatesTheConfigurationFromPipedKeys) {
  const std::string f10 = "\x1b[21~";
  fixture::ProgramResult result = Run("korvacfg", {}, "Y" + f10);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::vector<uint8_t> record = fixture::ReadBytes(Folder / "korvanex.cfg");
  ASSERT_EQ(record.size(), 276u);
  EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + 14),
            fixture::BytesOf("\x81\x33\x33\x33\x33\x33\x07Version"));
  EXPECT_EQ(std::vector<uint8_t>(record.begin() + 144, record.begin() + 159),
            fixture::BytesOf("\x0e" "C:\\RA\\MSGBASE\\"));
}

// Tests of the pages need man(1); without it they are skipped.
class InstalledPages : public InstalledSuite {
 protected:
  void SetUp() override {
    InstalledSuite::SetUp();
    if (std::string(MAN_PROGRAM).empty()) GTEST_SKIP() << "man(1) is not installed";
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("MANWIDTH", "80", 1);
    setenv("MANROFFSEQ", "", 1);
    unsetenv("MAN_KEEP_FORMATTING");
  }
  // Standard output of `man ARGS`; standard error as well when `withErrors`.
  fixture::ProgramResult Man(const std::string& args, bool withErrors = false) const {
    std::string command = std::string(MAN_PROGRAM) + " " + args;
    command += withErrors ? " 2>&1 >/dev/null" : " 2>/dev/null";
    return fixture::RunProgram("/bin/sh", {"-c", command}, Folder);
  }
  // The page as man renders it, one entry per line, blanks trimmed on both sides.
  std::vector<std::string> RenderedLines(const std::string& page) const {
    std::vector<std::string> lines;
    std::istringstream text(Man("-l " + (*Prefix / page).string()).Output);
    for (std::string line; std::getline(text, line);) lines.push_back(Trimmed(line));
    return lines;
  }
  static std::string Trimmed(const std::string& line) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
  }
};

TEST_F(InstalledPages, RenderWithoutWarningsAndAreFoundThroughManpath) {
  for (const auto& entry : fs::recursive_directory_iterator(*Prefix / "share/man")) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    fixture::ProgramResult result = Man("--warnings -l " + entry.path().string(), true);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, "");
  }
  setenv("MANPATH", (*Prefix / "share/man").c_str(), 1);
  EXPECT_EQ(Man("-w korvanex").Output, (*Prefix / "share/man/man1/korvanex.1").string() + "\n");
  EXPECT_EQ(Man("-w 5 korvanex.cfg").Output,
            (*Prefix / "share/man/man5/korvanex.cfg.5").string() + "\n");
  unsetenv("MANPATH");
}

// What a program prints, line by line, stands in its page as the page quotes it.
struct QuotedCase {
  const char* Name;
  std::string Program;
  std::vector<std::string> Arguments;
  enum { NoConfig, ShortConfig, PageBoard } Setting;
  size_t LastLines;   // how many of the output's last non-empty lines the page quotes
};

void PrintTo(const QuotedCase& c, std::ostream* os) { *os << c.Name; }

class QuotedTexts : public InstalledPages, public testing::WithParamInterface<QuotedCase> {};

TEST_P(QuotedTexts, StandInThePage) {
  const QuotedCase& c = GetParam();
  if (c.Setting == QuotedCase::ShortConfig)
    fixture::WriteBytes(Folder / "korvanex.cfg", std::vector<uint8_t>(100, 0));
  if (c.Setting == QuotedCase::PageBoard) {
    fixture::Board board;   // the counters of the page's example
    board.LowMessage = 1;
    board.HighMessage = board.MessageTotal = 3000;
    fixture::WriteTestFolder(Folder, fixture::TestConfig(), board, {});
  }
  fixture::ProgramResult result = Run(c.Program, c.Arguments);
  std::vector<std::string> printed;
  std::istringstream output(result.Output);
  for (std::string line; std::getline(output, line);)
    if (!Trimmed(line).empty()) printed.push_back(Trimmed(line));
  ASSERT_GE(printed.size(), c.LastLines) << result.Output;
  const std::vector<std::string> page = RenderedLines("share/man/man1/" + c.Program + ".1");
  for (size_t k = printed.size() - c.LastLines; k < printed.size(); ++k)
    EXPECT_NE(std::find(page.begin(), page.end(), printed[k]), page.end()) << printed[k];
}

INSTANTIATE_TEST_SUITE_P(
    Programs, QuotedTexts,
    testing::Values(QuotedCase{"KorvanexUsage", "korvanex", {"/h"}, QuotedCase::NoConfig, 8},
                    QuotedCase{"KorvanexNoConfig", "korvanex", {}, QuotedCase::NoConfig, 1},
                    QuotedCase{"KorvanexShort", "korvanex", {}, QuotedCase::ShortConfig, 1},
                    QuotedCase{"TalverinNoConfig", "talverin", {}, QuotedCase::NoConfig, 1},
                    QuotedCase{"TalverinShort", "talverin", {}, QuotedCase::ShortConfig, 1},
                    QuotedCase{"PinmarkNoConfig", "pinmark", {}, QuotedCase::NoConfig, 1},
                    QuotedCase{"PinmarkShort", "pinmark", {}, QuotedCase::ShortConfig, 1},
                    QuotedCase{"PinmarkBanner", "pinmark", {}, QuotedCase::PageBoard, 5}),
    [](const testing::TestParamInfo<QuotedCase>& caseInfo) { return std::string(caseInfo.param.Name); });

}  // namespace
