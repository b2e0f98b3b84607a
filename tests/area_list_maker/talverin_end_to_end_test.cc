// TALVERIN end to end: korvanex.cfg and MESSAGES.RA written in a scratch folder, the
// built program run there, AREAS.RPT and the screen lines compared whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files/text_file.h"
#include "shared/area_list.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kBannerOutput = "\nTavo Oskel's little Area Maker utility for KORVANEX.\n\n";

// The list as TALVERIN writes it: title, ";", the area lines, every line CR LF.
std::string ListText(const std::string& boardName, const std::vector<std::string>& areaLines) {
  std::string text = "   " + boardName + "\r\n;\r\n";
  for (const std::string& line : areaLines) text += line + "\r\n";
  return text;
}

// 200 board records of 128 bytes; `names` maps a board number to its record bytes after
// the length byte, `lengths` overrides a length byte.
std::vector<uint8_t> RawBoardFile(const std::map<int, std::string>& names,
                                  const std::map<int, uint8_t>& lengths = {}) {
  std::vector<uint8_t> bytes(200 * 128, 0);
  for (const auto& [board, name] : names) {
    size_t start = static_cast<size_t>(board - 1) * 128;
    bytes[start] = static_cast<uint8_t>(name.size());
    for (size_t i = 0; i < name.size() && i < 127; ++i)
      bytes[start + 1 + i] = static_cast<uint8_t>(name[i]);
  }
  for (const auto& [board, length] : lengths) bytes[static_cast<size_t>(board - 1) * 128] = length;
  return bytes;
}

using suite_test::BytesOf;
using suite_test::EntriesOf;

class TalverinTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder = suite_test::ScratchFolderForThisTest("talverin");
    fs::create_directories(Lists());
    WriteConfig("Test Board");
  }

  void WriteConfig(const std::string& boardName) {
    fixture::WriteConfig(Folder / "korvanex.cfg", fixture::TestConfig(boardName));
  }
  fs::path Lists() const { return Folder / "lists"; }
  fs::path MessagesRa() const { return Lists() / "MESSAGES.RA"; }
  fs::path AreasRpt() const { return Lists() / "AREAS.RPT"; }
  // names[i] is board i + 1.
  void WriteBoards(const std::vector<std::string>& names, size_t totalSize = 200 * 128) {
    fixture::WriteMessagesRa(MessagesRa(), names, totalSize);
  }
  std::vector<std::string> BoardNames(const std::map<int, std::string>& named) {
    std::vector<std::string> names(200);
    for (const auto& [board, name] : named) names[static_cast<size_t>(board - 1)] = name;
    return names;
  }
  fixture::ProgramResult Run() { return fixture::RunProgram("talverin", {}, Folder); }
  // As a user who owns the folder but is not root, so that permission bits count.
  fixture::ProgramResult RunWithoutPrivileges() {
    fixture::HandToUnprivilegedUser(Folder);
    return fixture::RunProgramUnprivileged("talverin", {}, Folder);
  }
  std::string ListOnDisk() const { return suite_test::TextOf(suite_test::ReadBytes(AreasRpt())); }

  fs::path Folder;
};

TEST_F(TalverinTest, WritesOneLinePerNamedBoardInBoardOrder) {
  WriteBoards(BoardNames({{1, "General Chat"}, {3, "Sysop"}}));
  fixture::ProgramResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, kBannerOutput);
  // A log ends with what was written; the screen shows no more than it did.
  EXPECT_EQ(result.ClosingLine, "TALVERIN 1.40 done: lists/AREAS.RPT written, 2 areas.");
  EXPECT_EQ(ListOnDisk(), ListText("Test Board", {"  1 General_Chat", "  3 Sysop"}));
  EXPECT_EQ(EntriesOf(Lists()), (std::set<std::string>{"AREAS.RPT", "MESSAGES.RA"}));
}

// A link to a board file that is not there (a board without MESSAGES.RA) names its
// target, where a listing shows the link as the file.
TEST_F(TalverinTest, DanglingLinkNamesItsTarget) {
  fs::create_symlink(Folder / "ra" / "MESSAGES.RA", MessagesRa());
  fixture::ProgramResult result = Run();
  EXPECT_EQ(result.ExitCode, 2);
  const std::string here = fs::canonical(Folder).string();
  EXPECT_EQ(result.Errors, "talverin: can't open lists/MESSAGES.RA (" + here +
                               "/lists/MESSAGES.RA): file not found: " + here +
                               "/lists/MESSAGES.RA is a symbolic link to " + Folder.string() +
                               "/ra/MESSAGES.RA, which is not there -- mend or remove the link\n");
  EXPECT_EQ(result.ClosingLine, "");
}

struct ListCase {
  const char* Title;
  std::string BoardName;
  std::map<int, std::string> Boards;
  std::vector<std::string> ExpectedLines;
};

TEST_F(TalverinTest, AreaLinesFollowTheBoardRecords) {
  const std::string forty = "Programming Languages and Compilers Talk";  // 40 characters
  ASSERT_EQ(forty.size(), 40u);
  const ListCase cases[] = {
      {"two-digit and three-digit boards",
       "Test Board",
       {{45, "Local Users"}, {200, "Netmail"}},
       {" 45 Local_Users", "200 Netmail"}},
      {"empty board name", "", {{1, "Chat"}}, {"  1 Chat"}},
      {"a name of blanks only", "Test Board", {{2, "    "}}, {"  2 ____"}},
      {"a name of 40 characters",
       "Test Board",
       {{9, forty}},
       {"  9 Programming_Languages_and_Compilers_Talk"}},
      {"board name of 25 characters", "The Twenty-Five Char Name", {{100, "A"}}, {"100 A"}},
      {"every board in use is listed",
       "B",
       {{1, "One"}, {2, "Two"}, {199, "Last But One"}, {200, "Last"}},
       {"  1 One", "  2 Two", "199 Last_But_One", "200 Last"}},
      {"no board in use", "Test Board", {}, {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.Title);
    WriteConfig(c.BoardName);
    WriteBoards(BoardNames(c.Boards));
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, kBannerOutput);
    EXPECT_EQ(ListOnDisk(), ListText(c.BoardName, c.ExpectedLines));
  }
}

TEST_F(TalverinTest, ReadsOnlyTheFirst200Records) {
  std::vector<uint8_t> boards = RawBoardFile({{1, "General Chat"}, {200, "Netmail"}});
  fixture::WriteBytes(MessagesRa(), boards);
  ASSERT_EQ(Run().ExitCode, 0);
  std::string exact = ListOnDisk();

  // Bytes after the first 25,600 look like more named boards; none of them counts.
  std::vector<uint8_t> longer = boards;
  while (longer.size() < 30000) {
    longer.push_back(5);
    for (char c : std::string("Extra")) longer.push_back(static_cast<uint8_t>(c));
  }
  longer.resize(30000);
  fixture::WriteBytes(MessagesRa(), longer);
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(ListOnDisk(), exact);
  EXPECT_EQ(exact, ListText("Test Board", {"  1 General_Chat", "200 Netmail"}));
}

TEST_F(TalverinTest, NameBytesAreTakenAsTheyStand) {
  // A length byte above 127 takes the rest of its record and nothing of the next one;
  // the record after it is read from its own start. Other bytes pass unchanged.
  std::vector<uint8_t> boards =
      RawBoardFile({{4, std::string(127, 'n')}, {5, "Next"}, {6, "Caf\x82-Talk"}}, {{4, 200}});
  fixture::WriteBytes(MessagesRa(), boards);
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(ListOnDisk(), ListText("Test Board", {"  4 " + std::string(127, 'n'), "  5 Next",
                                                  "  6 Caf\x82-Talk"}));
}

// Control bytes in a board's name would split its line (CR, LF) or end the list early
// (Ctrl-Z); each becomes "_", so every named board stays one line that KORVANEX reads.
TEST_F(TalverinTest, ControlBytesOfANameNeverSplitTheList) {
  fixture::WriteBytes(MessagesRa(),
                      RawBoardFile({{1, "Net\r\nMail"}, {2, "Local\x1a"}, {3, "Sysop"}}));
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(ListOnDisk(), ListText("Test Board", {"  1 Net__Mail", "  2 Local_", "  3 Sysop"}));
  dos::TextReader reader = dos::TextReader::FromBytes(suite_test::ReadBytes(AreasRpt()));
  std::vector<shared::AreaListItem> areas = shared::ParseAreaList(reader, 200);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[2].Name, "Sysop");
}

// An empty AreaListPath names the working folder, not the root of the host.
TEST_F(TalverinTest, EmptyAreaListPathIsTheWorkingFolder) {
  shared::ConfigRecord config = fixture::TestConfig("Test Board");
  config.AreaListPath.Assign("");
  fixture::WriteConfig(Folder / "korvanex.cfg", config);
  fixture::WriteMessagesRa(Folder / "MESSAGES.RA", BoardNames({{7, "Here"}}));
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(suite_test::TextOf(suite_test::ReadBytes(Folder / "AREAS.RPT")),
            ListText("Test Board", {"  7 Here"}));
}

TEST_F(TalverinTest, ShortBoardFileKeepsTheEarlierList) {
  const std::string earlier = ListText("Old Board", {"  1 Old_Area"});
  std::vector<uint8_t> full = RawBoardFile({{1, "General Chat"}, {3, "Sysop"}});
  for (size_t size : {size_t{0}, size_t{127}, size_t{3 * 128 + 10}, size_t{25599}}) {
    SCOPED_TRACE("MESSAGES.RA of " + std::to_string(size) + " bytes");
    fixture::WriteBytes(AreasRpt(), BytesOf(earlier));
    fixture::WriteBytes(MessagesRa(),
                        std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(size)));
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, 100);
    EXPECT_TRUE(fixture::ErrorStopAfter(result.Output, kBannerOutput, 100));
    EXPECT_EQ(ListOnDisk(), earlier);
    EXPECT_EQ(EntriesOf(Lists()), (std::set<std::string>{"AREAS.RPT", "MESSAGES.RA"}));
  }
}

TEST_F(TalverinTest, ShortBoardFileWithoutEarlierListLeavesNoList) {
  std::vector<uint8_t> full = RawBoardFile({{1, "General Chat"}});
  fixture::WriteBytes(MessagesRa(), std::vector<uint8_t>(full.begin(), full.begin() + 25000));
  EXPECT_EQ(Run().ExitCode, 100);
  EXPECT_EQ(EntriesOf(Lists()), (std::set<std::string>{"MESSAGES.RA"}));
}

TEST_F(TalverinTest, ListReadsBackAsTheAreasOfTheBoards) {
  const std::string forty = "Programming Languages and Compilers Talk";
  WriteBoards(BoardNames({{1, "General Chat"},
                          {3, "General-Chat #1"},
                          {7, "Sysop Only"},
                          {8, "   "},
                          {9, forty},
                          {45, "sysop"},
                          {46, "SYSOP"},
                          {200, "Net.Mail"}}));
  ASSERT_EQ(Run().ExitCode, 0);
  dos::TextReader reader = dos::TextReader::FromBytes(suite_test::ReadBytes(AreasRpt()));
  std::vector<shared::AreaListItem> items = shared::ParseAreaList(reader, 200);
  // The reader sees 20 characters of the 40-character name and keeps 15 letters.
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "GeneralChat"}, {3, "GeneralChat1"}, {7, "SysopOnly"}, {9, "ProgrammingLang"},
      {45, "sysop"},      {46, "SYSOP"},       {200, "NetMail"}};
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].BoardNumber, expected[i].first) << i;
    EXPECT_EQ(items[i].Name, expected[i].second) << i;
  }
}

TEST_F(TalverinTest, AreaListPathIsJoinedAsItStands) {
  // A directory ending in a backslash makes "lists\/MESSAGES.RA": still one separator.
  shared::ConfigRecord config = fixture::TestConfig("Test Board");
  config.AreaListPath.Assign("lists\\");
  fixture::WriteConfig(Folder / "korvanex.cfg", config);
  WriteBoards(BoardNames({{2, "Chat"}}));
  EXPECT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(ListOnDisk(), ListText("Test Board", {"  2 Chat"}));
}

struct ConfigCase {
  const char* Title;
  int Size;  // -1: no korvanex.cfg
  int ExpectedExit;
  std::string ExpectedOutput;
};

TEST_F(TalverinTest, ConfigurationMissingOrShortStopsBeforeAnyFile) {
  WriteBoards(BoardNames({{1, "General Chat"}}));
  const std::string earlier = ListText("Old Board", {"  1 Old_Area"});
  std::vector<uint8_t> config = suite_test::ReadBytes(Folder / "korvanex.cfg");
  ASSERT_EQ(config.size(), 276u);
  const ConfigCase cases[] = {
      {"missing", -1, 5, kBannerOutput + "\nKORVANEX.CFG Not found, exiting errorlevel 5\n"},
      {"empty", 0, 10, kBannerOutput + "\nConfiguration Incorrect, exiting errorlevel 10\n"},
      {"one byte short", 275, 10,
       kBannerOutput + "\nConfiguration Incorrect, exiting errorlevel 10\n"},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.Title);
    fs::remove(Folder / "korvanex.cfg");
    if (c.Size >= 0)
      fixture::WriteBytes(Folder / "korvanex.cfg",
                          std::vector<uint8_t>(config.begin(), config.begin() + c.Size));
    fixture::WriteBytes(AreasRpt(), BytesOf(earlier));
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, c.ExpectedExit);
    EXPECT_EQ(result.Output, c.ExpectedOutput);
    EXPECT_EQ(ListOnDisk(), earlier);
  }
}

TEST_F(TalverinTest, LongerConfigurationIsReadFromItsFirst276Bytes) {
  std::vector<uint8_t> config = suite_test::ReadBytes(Folder / "korvanex.cfg");
  config.resize(300, 0xEE);
  fixture::WriteBytes(Folder / "korvanex.cfg", config);
  WriteBoards(BoardNames({{5, "Five"}}));
  fixture::ProgramResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(ListOnDisk(), ListText("Test Board", {"  5 Five"}));
}

// TALVERIN never writes MESSAGES.RA: a board file nobody may write is read as any other.
TEST_F(TalverinTest, BoardFileThatMayOnlyBeReadIsRead) {
  WriteBoards(BoardNames({{1, "General Chat"}, {3, "Pascal"}}));
  ASSERT_EQ(chmod(MessagesRa().c_str(), 0444), 0);
  for (bool unprivileged : {false, true}) {
    SCOPED_TRACE(unprivileged ? "unprivileged" : "as the test's user");
    fs::remove(AreasRpt());
    fixture::ProgramResult result = unprivileged ? RunWithoutPrivileges() : Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(result.Errors, "");
    EXPECT_EQ(ListOnDisk(), ListText("Test Board", {"  1 General_Chat", "  3 Pascal"}));
  }
}

struct FileErrorCase {
  const char* Title;
  bool BoardFilePresent;
  bool BoardFileUnreadable;  // as a user who may not read it
  bool ListReadOnly;
  int ExpectedExit;
  const char* Says;  // the start of the line on standard error
};

TEST_F(TalverinTest, FileErrorsStopWithTheirNumberAndKeepTheList) {
  const std::string earlier = ListText("Old Board", {"  1 Old_Area"});
  const FileErrorCase cases[] = {
      {"MESSAGES.RA missing", false, false, false, 2,
       "talverin: can't open lists/MESSAGES.RA (@/lists/MESSAGES.RA): file not found"},
      {"MESSAGES.RA unreadable", true, true, false, 5,
       "talverin: can't open lists/MESSAGES.RA (@/lists/MESSAGES.RA): access denied: "},
      {"AREAS.RPT read-only", true, false, true, 5,
       "talverin: can't create lists/AREAS.RPT (@/lists/AREAS.RPT): access denied: the file is "
       "read-only"},
  };
  for (const FileErrorCase& c : cases) {
    SCOPED_TRACE(c.Title);
    fs::remove(MessagesRa());
    fs::remove(AreasRpt());
    if (c.BoardFilePresent) WriteBoards(BoardNames({{1, "General Chat"}}));
    fixture::WriteBytes(AreasRpt(), BytesOf(earlier));
    if (c.BoardFileUnreadable) chmod(MessagesRa().c_str(), 0);
    if (c.ListReadOnly) chmod(AreasRpt().c_str(), 0444);
    fixture::ProgramResult result = c.BoardFileUnreadable ? RunWithoutPrivileges() : Run();
    EXPECT_EQ(result.ExitCode, c.ExpectedExit);
    EXPECT_TRUE(fixture::ErrorStopAfter(result.Output, kBannerOutput, c.ExpectedExit));
    const std::string says = suite_test::WithFolder(c.Says, fs::canonical(Folder).string());
    EXPECT_TRUE(result.Errors.starts_with(says)) << result.Errors;
    EXPECT_EQ(ListOnDisk(), earlier);
    chmod(MessagesRa().c_str(), 0644);
    chmod(AreasRpt().c_str(), 0644);
    std::set<std::string> expected = {"AREAS.RPT"};
    if (c.BoardFilePresent) expected.insert("MESSAGES.RA");
    EXPECT_EQ(EntriesOf(Lists()), expected);
  }
}

}  // namespace
