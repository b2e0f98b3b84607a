// The built program with keys piped in: what it leaves on disk, its exit code, and the
// error stop when the file can't be created.
#include <gtest/gtest.h>

#include "configurator/config_test_support.h"
#include "configurator/test_keys.h"
#include "tests/fixture_writer/run_program.h"

namespace cfg {
namespace {

using namespace cfg::keys;
using namespace cfg::test_support;

using KorvacfgProgram = ScratchFolder;

TEST_F(KorvacfgProgram, ReadOnlyConfigStopsWithError5AfterYes) {
  std::vector<uint8_t> bytes = Encode(SavedConfig());
  WriteStored(SavedConfig());
  fs::permissions(Config(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fixture::ProgramResult result = fixture::RunProgram("korvacfg", {}, Folder, "Y");
  EXPECT_EQ(result.ExitCode, 5);
  EXPECT_NE(result.Output.find("Runtime error 005 at "), std::string::npos) << result.Output;
  EXPECT_EQ(Stored(), bytes);
  EXPECT_EQ(EntryCount(Folder), 2u) << "no temporary file may be left behind";
}

// A korvanex.cfg that is there but can't be opened is not offered anew: "Y" would put
// default values over the operator's settings.
TEST_F(KorvacfgProgram, ConfigThatCantBeOpenedIsNeverReplaced) {
  fs::create_symlink("korvanex.cfg", Config());  // a link to itself: ELOOP on every open
  fixture::ProgramResult result = fixture::RunProgram("korvacfg", {}, Folder, "Y");
  EXPECT_EQ(result.ExitCode, 3) << result.Output;
  EXPECT_NE(result.Output.find("Runtime error 003 at "), std::string::npos) << result.Output;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Config())));
  EXPECT_EQ(EntryCount(Folder), 2u) << "no temporary file may be left behind";
}

TEST_F(KorvacfgProgram, ReadOnlyConfigAnsweredNoEndsNormally) {
  WriteStored(SavedConfig());
  fs::permissions(Config(), fs::perms::owner_read);
  fixture::ProgramResult result = fixture::RunProgram("korvacfg", {}, Folder, "n");
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Stored(), Encode(SavedConfig()));
}

TEST_F(KorvacfgProgram, EndOfInputAtQuestionCreatesNothing) {
  fixture::ProgramResult result = fixture::RunProgram("korvacfg", {}, Folder, "");
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_FALSE(fs::exists(Config()));
  EXPECT_NE(result.Output.find(" Have a good 'un"), std::string::npos) << result.Output;
  EXPECT_EQ(result.Output.find("Runtime error"), std::string::npos);
}

TEST_F(KorvacfgProgram, PipedSessionSavesTheForm) {
  fixture::ProgramResult result = fixture::RunProgram(
      "korvacfg", {}, Folder,
      "y" + std::string("Joe Sysop") + kEnter + "Test Board" + kEnter + kEnter + "1:2/3" + kEnter +
          "2" + kEnter + "30" + kEnter + "1993" + kEnter + "c:\\ra\\msgbase\\" + kF10 + "y");
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  shared::ConfigRecord expected = StoredConfig();
  expected.OperatorName.Assign("Joe Sysop");
  expected.BoardName.Assign("Test Board");
  expected.NetAddress.Assign("1:2/3");
  expected.ReportStart = 728067;
  expected.MessageBasePath.Assign("C:\\RA\\MSGBASE");
  EXPECT_EQ(Stored(), Encode(expected));
}

// Piped keys that run out inside a field end the program there: the field is not
// redrawn, no directory is checked, and no closing window follows.
struct InputEndCase {
  const char* Name;
  std::string Keys;
  // The last lines of the output: the row of the open field as it stands, its value
  // over the shade that it was drawn on first.
  std::string Tail;
};

void PrintTo(const InputEndCase& c, std::ostream* os) { *os << c.Name; }

class InputEndsInField : public ScratchFolder,
                         public ::testing::WithParamInterface<InputEndCase> {};

TEST_P(InputEndsInField, WritesNothingMore) {
  const InputEndCase& c = GetParam();
  WriteStored(SavedConfig());  // 1 January 1993; no directory of it exists
  fixture::ProgramResult result = fixture::RunProgram("korvacfg", {}, Folder, c.Keys);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Stored(), Encode(SavedConfig()));
  ASSERT_GE(result.Output.size(), c.Tail.size()) << result.Output;
  EXPECT_EQ(result.Output.substr(result.Output.size() - c.Tail.size()), c.Tail) << result.Output;
}

std::string Shades(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += "\u2591";
  return line;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, InputEndsInField,
    testing::Values(
        InputEndCase{"Name", "", "Joe Sysop" + Shades(16) + "\n"},
        InputEndCase{"Year", Repeat(kEnter, 6), "\n1          1           1993\n"},
        InputEndCase{"MessageBase", Repeat(kEnter, 7),
                     "\n1          1           1993  \nC:\\RA\\MSGBASE" + Shades(12) + "\n"},
        InputEndCase{"DataPath", Repeat(kEnter, 8), "C:\\RA\\DATA" + Shades(15) + "\n"}),
    [](const testing::TestParamInfo<InputEndCase>& caseInfo) {
      return std::string(caseInfo.param.Name);
    });

TEST_F(KorvacfgProgram, EscInTextFieldEndsWithExitCode0) {
  WriteStored(SavedConfig());
  fixture::ProgramResult result =
      fixture::RunProgram("korvacfg", {}, Folder, "Other name" + kEnter + kEsc);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Stored(), Encode(SavedConfig()));
  EXPECT_EQ(result.Output.find("Have a good"), std::string::npos) << result.Output;
}

}  // namespace
}  // namespace cfg
