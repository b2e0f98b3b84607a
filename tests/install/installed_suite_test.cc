// The installed suite: `cmake --install --prefix` of this build into a scratch folder,
// every file in its usual place, and each installed program run on a small board written
// in a scratch folder.
#include "tests/install/installed_suite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"

namespace installed {
namespace {

const std::vector<std::string> kPrograms = {"korvanex", "korvacfg", "talverin", "pinmark",
                                            "korvastat"};

TEST_F(InstalledSuite, PutsProgramsPagesAndReadmeInTheirPlaces) {
  for (const std::string& program : kPrograms) {
    struct stat info{};
    ASSERT_EQ(stat(Installed(program).c_str(), &info), 0) << program;
    EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & S_IXOTH) != 0) << program;
    EXPECT_TRUE(fs::is_regular_file(Prefix() / PageOf(program))) << program;
  }
  EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/man/man5/korvanex.cfg.5.gz"));
  EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/man/man5/korvan.db.5.gz"));
  for (const char* document :
       {"README.md", "copyright", "changelog.Debian.gz", "examples/logrotate"})
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/doc/korvanex" / document)) << document;
  // Nothing lands outside the prefix (an absolute destination would, and would break
  // the package too).
  std::istringstream lines(InstallOutput());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("-- Installing: ", 0) != 0 && line.rfind("-- Up-to-date: ", 0) != 0) continue;
    EXPECT_EQ(line.substr(15, Prefix().string().size() + 1), Prefix().string() + "/") << line;
  }
}

// Every compressed file is as `gzip -9n` writes it: no file name and no time stamp in its
// header, so that two builds of the same sources give the same package; the changelog
// names the package's own version.
TEST_F(InstalledSuite, CompressedFilesCarryNoNameOrTimeAndTheChangelogItsVersion) {
  size_t compressed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Prefix() / "share")) {
    if (entry.path().extension() != ".gz") continue;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = suite_test::FileText(entry.path());
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08"));  // gzip, deflate
    EXPECT_EQ(bytes[3] & 0x08, 0) << "a file name in the header";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << "a time stamp in the header";
    EXPECT_EQ(bytes[8], '\x02') << "not the best compression";
    ++compressed;
  }
  // the pages, korvanex.cfg(5), korvan.db(5), the changelog
  EXPECT_EQ(compressed, kPrograms.size() + 3);
  const fs::path changelog = Prefix() / "share/doc/korvanex/changelog.Debian.gz";
  const fixture::ProgramResult text = fixture::RunProgram(
      "/bin/sh", {"-c", "gzip -dc \"$0\" | head -n 1", changelog.string()}, Folder);
  EXPECT_EQ(text.Output, "korvanex (1.40-1) unstable; urgency=medium\n");
}

// --help and --version of every installed program: exit code 0, nothing on standard
// error, and not a file made, read or left in the folder, not even without korvanex.cfg.
TEST_F(InstalledSuite, HelpAndVersionEndWith0AndTouchNoFile) {
  const std::vector<std::pair<std::string, std::string>> versions = {
      {"korvanex", "KORVANEX 1.40"},
      {"korvacfg", "KORVACFG 1.40"},
      {"talverin", "TALVERIN 1.40"},
      {"pinmark", "Pinmark 1.40"},
      {"korvastat", "korvastat 1.40"}};
  for (const auto& [program, version] : versions) {
    SCOPED_TRACE(program);
    fixture::ProgramResult shown = Run(program, {"--version"});
    EXPECT_EQ(shown.ExitCode, 0);
    EXPECT_EQ(shown.Output, version + "\n");
    EXPECT_EQ(shown.Errors, "");
    fixture::ProgramResult help = Run(program, {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_FALSE(help.Output.empty());
    EXPECT_EQ(help.RunLine, "");
    EXPECT_EQ(help.Errors, "");
    EXPECT_EQ(suite_test::EntriesOf(Folder), std::set<std::string>{});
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
  EXPECT_EQ(result.Errors, "");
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
  EXPECT_EQ(suite_test::ReadBytes(Folder / "korvan.num"), (std::vector<uint8_t>{12, 0}));
}

// The nightly pair of a cron job: the count, then the export of what it counted. The
// export holds each area's posters as the count left them and changes no file.
TEST_F(InstalledSuite, KorvastatExportsWhatKorvanexCounted) {
  WriteSmallBoard();
  ASSERT_EQ(Run("korvanex", {"/r"}).ExitCode, 0);
  const std::set<std::string> top = suite_test::EntriesOf(Folder);
  const std::vector<uint8_t> tally = suite_test::ReadBytes(Folder / "data/GeneralC.DAT");

  fixture::ProgramResult result = Run("korvastat", {"--json"});
  ASSERT_EQ(result.ExitCode, 0) << result.Errors;
  EXPECT_EQ(result.Errors, "");
  const nlohmann::json exported = nlohmann::json::parse(result.Output, nullptr, false);
  ASSERT_FALSE(exported.is_discarded()) << result.Output;
  EXPECT_EQ(exported["board"]["name"], "Small Board");
  EXPECT_EQ(exported["messages"], 3);
  ASSERT_EQ(exported["areas"].size(), 2u) << result.Output;
  struct Expected {
    int Board;
    const char* Name;
    int Messages;
    std::vector<std::string> Posters;
  };
  const Expected areas[] = {{1, "GeneralChat", 2, {"Ann Baker", "Joe Miller"}},
                            {7, "SysopOnly", 1, {"Joe Miller"}}};
  for (size_t k = 0; k < 2; ++k) {
    const nlohmann::json& area = exported["areas"][k];
    SCOPED_TRACE(areas[k].Name);
    EXPECT_EQ(area["board"], areas[k].Board);
    EXPECT_EQ(area["name"], areas[k].Name);
    EXPECT_EQ(area["messages"], areas[k].Messages);
    std::vector<std::string> posters;
    for (const nlohmann::json& poster : area["posters"]) {
      posters.push_back(poster["name"]);
      EXPECT_EQ(poster["messages"], 1);
    }
    EXPECT_EQ(posters, areas[k].Posters);
  }
  EXPECT_EQ(suite_test::EntriesOf(Folder), top);
  EXPECT_EQ(suite_test::ReadBytes(Folder / "data/GeneralC.DAT"), tally);
}

TEST_F(InstalledSuite, PinmarkSetsTheScanPointerToTheNewestMessage) {
  WriteSmallBoard();
  fixture::ProgramResult result = Run("pinmark", {});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("\nKORVANEX Last-read pointer set at message number 12\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(suite_test::ReadBytes(Folder / "korvan.num"), (std::vector<uint8_t>{12, 0}));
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
  const std::vector<uint8_t> record = suite_test::ReadBytes(Folder / "korvanex.cfg");
  ASSERT_EQ(record.size(), 276u);
  EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + 14),
            suite_test::BytesOf("\x81\x33\x33\x33\x33\x33\x07Version"));
  EXPECT_EQ(std::vector<uint8_t>(record.begin() + 144, record.begin() + 159),
            suite_test::BytesOf("\x0e"
                                "C:\\RA\\MSGBASE\\"));
}

}  // namespace
}  // namespace installed
