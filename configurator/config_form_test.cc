// KORVACFG's road with scripted keys in a scratch folder: the create question, the form,
// the moves between fields, the save question and the files it leaves.
#include <gtest/gtest.h>

#include "configurator/config_program.h"
#include "configurator/config_test_support.h"
#include "configurator/config_windows.h"
#include "configurator/test_keys.h"
#include "console/console.h"
#include "console/console_testing.h"
#include "shared/calendar.h"
#include "tests/fixture_writer/fixture_writer.h"

namespace cfg {
namespace {

using namespace cfg::keys;
using namespace cfg::test_support;

std::vector<uint8_t> NewFileBytes() {
  shared::ConfigRecord c = StoredConfig();
  c.ReportStart = shared::TodayDayNumber();
  return Encode(c);
}

using KorvacfgRun = ScratchFolder;

TEST_F(KorvacfgRun, YesOnMissingFileWritesNewRecordAndF10AsksNothing) {
  // A save question would take the second "y" and write a record with today's date again;
  // the check below is that nothing after the creation changed the file.
  EXPECT_EQ(RunAll("y" + kF10 + "y"), 0);
  std::vector<uint8_t> expected = NewFileBytes();
  ASSERT_EQ(Stored().size(), 276u);
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(Stored()[0], 0x81);
  EXPECT_EQ(GetText(Stored(), 144), "C:\\RA\\MSGBASE\\");
  EXPECT_FALSE(Program.Changed);
}

TEST_F(KorvacfgRun, F10AtOnceOnOldStampWritesNothing) {
  shared::ConfigRecord old = SavedConfig();
  old.VersionNumber.Bytes = {0x81, 0, 0, 0, 0, 0};
  old.VersionLabel.Assign("Old");
  old.VersionDate = 1;
  WriteStored(old);
  EXPECT_EQ(RunAll(kF10 + "y"), 0);
  EXPECT_EQ(Stored(), Encode(old));
}

struct DeclineCase {
  const char* Name;
  int FileSize;  // -1: no file
  std::string Keys;
};

void PrintTo(const DeclineCase& c, std::ostream* os) { *os << c.Name; }

class DeclineCreate : public ScratchFolder, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclineCreate, TouchesNothingAndShowsClosingWindow) {
  const DeclineCase& c = GetParam();
  std::vector<uint8_t> shortFile(static_cast<size_t>(c.FileSize < 0 ? 0 : c.FileSize), 0x41);
  if (c.FileSize >= 0) fixture::WriteBytes(Config(), shortFile);
  EXPECT_EQ(RunAll(c.Keys), 0);
  if (c.FileSize < 0) {
    EXPECT_FALSE(fs::exists(Config()));
  } else {
    EXPECT_EQ(Stored(), shortFile);
  }
  EXPECT_EQ(EntryCount(Folder), c.FileSize < 0 ? 1u : 2u)
      << "only dosdevices and the file it found";
  // The closing window's interior starts at column 11, row 8.
  EXPECT_EQ(TextAt(15, 9, 45), "Thank you for using a Oskel-Quillmar product ");
  EXPECT_TRUE(AttrAt(15, 9, 22, 0x4E));
  EXPECT_TRUE(AttrAt(37, 9, 14, 0x4F));
  EXPECT_TRUE(AttrAt(51, 9, 9, 0x4E));
  // The farewell in the start attribute with a green background; the attribute comes back.
  EXPECT_EQ(TextAt(30, 20, 17), " Have a good 'un ");
  EXPECT_TRUE(AttrAt(30, 20, 17, 0x27));
  EXPECT_EQ(con::TextAttr(), 0x07);
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 24);
}

INSTANTIATE_TEST_SUITE_P(Answers, DeclineCreate,
                         testing::Values(DeclineCase{"MissingNo", -1, "xN"},
                                         DeclineCase{"MissingEndOfInput", -1, ""},
                                         DeclineCase{"EmptyFileNo", 0, "n"},
                                         DeclineCase{"ShortFileNo", 100, "n"},
                                         DeclineCase{"ShortFileEndOfInput", 275, ""}),
                         [](const testing::TestParamInfo<DeclineCase>& caseInfo) {
                           return std::string(caseInfo.param.Name);
                         });

TEST_F(KorvacfgRun, YesOnShortFileReplacesItWithNewRecord) {
  fixture::WriteBytes(Config(), std::vector<uint8_t>(100, 0x41));
  EXPECT_EQ(RunAll("Y" + kF10), 0);
  EXPECT_EQ(Stored(), NewFileBytes());
}

TEST_F(KorvacfgRun, LongFileIsReadFromItsRecordAndSavedAs276Bytes) {
  std::vector<uint8_t> bytes = Encode(SavedConfig());
  bytes.resize(300, 0xEE);
  fixture::WriteBytes(Config(), bytes);
  EXPECT_EQ(RunAll("Ann" + kEnter + kF10 + "y"), 0);
  shared::ConfigRecord expected = SavedConfig();
  expected.OperatorName.Assign("Ann");
  EXPECT_EQ(Stored(), Encode(expected));
}

TEST_F(KorvacfgRun, CreateQuestionTexts) {
  for (CreateReason reason : {CreateReason::Missing, CreateReason::Unreadable}) {
    con::StartMemory();
    ShowCreateQuestion(reason);
    bool missing = reason == CreateReason::Missing;
    std::string title = missing ? " QuillMar Echo Traffic Report Configuration "
                                : " QuillMar Hudson Messagebase Traffic Report Configuration ";
    SCOPED_TRACE(title);
    // A title wider than the frame is cut by the window kit; its start must be there.
    EXPECT_NE(con::RowText(9).find(title.substr(0, 40)), std::string::npos);
    EXPECT_EQ(con::CellAt(10, 9).Char, 0xC9);  // double frame
    EXPECT_EQ(con::CellAt(10, 9).Attr, 0x4E);
    EXPECT_EQ(con::CellAt(65, 15).Char, 0xBC);
    EXPECT_TRUE(AttrAt(11, 10, 54, 0x4F));
    if (missing) {
      EXPECT_EQ(TextAt(25, 11, 27), "KORVANEX.CFG file not found");
      EXPECT_TRUE(AttrAt(25, 11, 27, 0x4E));
    } else {
      EXPECT_EQ(TextAt(15, 11, 44), "There's a problem with the KORVANEX.CFG file");
      EXPECT_TRUE(AttrAt(15, 11, 44, 0x4E));
    }
    EXPECT_EQ(TextAt(26, 13, 23), "Create New File? Y / N ");
    EXPECT_TRUE(AttrAt(26, 13, 17, 0x4E));
    EXPECT_TRUE(AttrAt(43, 13, 1, 0x4F));
    EXPECT_TRUE(AttrAt(44, 13, 3, 0x4E));
    EXPECT_TRUE(AttrAt(47, 13, 1, 0x4F));
  }
}

TEST_F(KorvacfgRun, StartScreenIsShadeWithStatusHeader) {
  StartRun("");
  EXPECT_EQ(con::CellAt(40, 12).Char, 0xB0);
  EXPECT_EQ(con::CellAt(40, 12).Attr, 0x0A);
  EXPECT_EQ(TextAt(1, 1, 10), "    0     ");
  EXPECT_TRUE(AttrAt(1, 1, 10, 0x2F));
  EXPECT_EQ(con::TextAttr(), 0x27);
}

// Stops before the closing window, so the save question can be seen.
class KorvacfgSteps : public ScratchFolder {
 protected:
  void RunToSave(const std::string& keys) {
    StartRun(keys);
    ASSERT_TRUE(LoadOrCreateConfig(Program));
    PrepareForm(Program);
    ASSERT_EQ(RunForm(Program), FormEnd::Accepted);
    SaveIfChanged(Program);
  }
};

TEST_F(KorvacfgSteps, EnterThroughField8NormalisesAndAsksToSave) {
  RunToSave("y" + Repeat(kEnter, 8) + kF10 + "y");
  EXPECT_TRUE(Program.Changed);
  // The save window stays on screen; its interior starts at column 11, row 10.
  EXPECT_EQ(TextAt(25, 11, 21), "Save New Data? Y / N ");
  EXPECT_TRUE(AttrAt(25, 11, 15, 0x2E));
  EXPECT_TRUE(AttrAt(40, 11, 1, 0x2F));
  EXPECT_EQ(con::CellAt(10, 9).Attr, 0x2E);
  shared::ConfigRecord expected = StoredConfig();
  expected.ReportStart = shared::TodayDayNumber();
  expected.MessageBasePath.Assign("C:\\RA\\MSGBASE");
  expected.DataPath.Assign("C:\\RA\\MSGBASE");  // F10 in field 9 checks and normalises it too
  EXPECT_EQ(Stored(), Encode(expected));
}

TEST_F(KorvacfgSteps, DateIsSavedAsOneDayNumber) {
  RunToSave("y" + Repeat(kEnter, 4) + "2" + kEnter + "30" + kEnter + "1993" + kEnter + kF10 + "y");
  EXPECT_EQ(Get32(Stored(), 140), 728067);
}

TEST_F(KorvacfgSteps, YearRunsTo2099) {
  WriteStored(SavedConfig());  // 1 January 1993
  RunToSave(Repeat(kEnter, 6) + "2099" + kEnter + kF10 + "y");
  EXPECT_EQ(Get32(Stored(), 140), 766723);  // 1 January 2099
}

TEST_F(KorvacfgSteps, YearBelowRangeSavesYearZero) {
  WriteStored(SavedConfig());
  RunToSave(Repeat(kEnter, 6) + "1899" + kEnter + kF10 + "y");
  EXPECT_EQ(Program.Edit.Year, 0);
  EXPECT_EQ(Get32(Stored(), 140), shared::DayNumber(0, 1, 1));
}

TEST_F(KorvacfgSteps, EscInNumberFieldUndoesOnlyThatField) {
  WriteStored(SavedConfig());  // 1 January 1993
  RunToSave(Repeat(kEnter, 4) + "5" + kEsc + "15" + kEnter + kEnter + kF10 + "y");
  shared::ConfigRecord expected = SavedConfig();
  expected.ReportStart = 728021;  // 15 January 1993
  EXPECT_EQ(Stored(), Encode(expected));
}

// A stored day number that belongs to no date (a damaged file) is written back as it was
// when the date fields were not changed; only a changed date is turned into a new number.
TEST_F(KorvacfgSteps, UntouchedDateKeepsANumberThatIsNoDate) {
  for (int32_t stored : {0, 122, -1}) {
    SCOPED_TRACE(stored);
    shared::ConfigRecord c = SavedConfig();
    c.ReportStart = stored;
    WriteStored(c);
    RunToSave("Ann" + kEnter + kF10 + "y");
    c.OperatorName.Assign("Ann");
    EXPECT_EQ(Get32(Stored(), 140), stored);
    EXPECT_EQ(Stored(), Encode(c));
  }
}

TEST_F(KorvacfgSteps, SaveAnswerNoKeepsFile) {
  WriteStored(SavedConfig());
  RunToSave("Someone" + kEnter + kF10 + "n");
  EXPECT_TRUE(Program.Changed);
  EXPECT_EQ(Stored(), Encode(SavedConfig()));
}

TEST_F(KorvacfgRun, EscInTextFieldEndsWithoutSaving) {
  WriteStored(SavedConfig());
  EXPECT_EQ(RunAll("Changed" + kEnter + kEsc + "y"), 0);
  EXPECT_EQ(Stored(), Encode(SavedConfig()));
  EXPECT_NE(TextAt(30, 20, 17), " Have a good 'un ");  // no closing window either
}

TEST_F(KorvacfgRun, EndOfInputInFormEndsWithoutSaving) {
  WriteStored(SavedConfig());
  EXPECT_EQ(RunAll("Changed" + kEnter + "7" + kEnter + "9"), 0);
  EXPECT_EQ(Stored(), Encode(SavedConfig()));
}

struct MoveCase {
  const char* Name;
  std::string Keys;
  std::string OperatorName, BoardName, NetAddress, SummaryPath;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.Name; }

class FieldMoves : public KorvacfgSteps, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FieldMoves, ExitCodesPickTheNextField) {
  const MoveCase& c = GetParam();
  WriteStored(SavedConfig());
  RunToSave(c.Keys);
  EXPECT_EQ(Program.Edit.OperatorName, c.OperatorName);
  EXPECT_EQ(Program.Edit.BoardName, c.BoardName);
  EXPECT_EQ(Program.Edit.NetAddress, c.NetAddress);
  EXPECT_EQ(Program.Edit.SummaryPath, c.SummaryPath);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FieldMoves,
    testing::Values(MoveCase{"UpInField1GoesTo12", kUp + "X" + kF10, "Joe Sysop", "Test Board",
                             "2:280/100", "X"},
                    MoveCase{"EnterInField12GoesTo1", kPgDn + "Y" + kEnter + "Z" + kF10, "Z",
                             "Test Board", "2:280/100", "Y"},
                    MoveCase{"PgUpGoesTo1", kPgDn + kUp + kUp + kPgUp + "Q" + kF10, "Q",
                             "Test Board", "2:280/100", "C:\\FD\\STAT"},
                    MoveCase{"DownAndTabGoOn", kDown + "B" + kTab + kTab + "N" + kF10, "Joe Sysop",
                             "B", "N", "C:\\FD\\STAT"},
                    MoveCase{"UpFromMonthGoesBack", Repeat(kEnter, 4) + kUp + "N" + kF10,
                             "Joe Sysop", "Test Board", "N", "C:\\FD\\STAT"},
                    MoveCase{"PgDnFromYear", Repeat(kEnter, 6) + kPgDn + "S" + kF10, "Joe Sysop",
                             "Test Board", "2:280/100", "S"},
                    MoveCase{"PgUpFromDay", Repeat(kEnter, 5) + kPgUp + "P" + kF10, "P",
                             "Test Board", "2:280/100", "C:\\FD\\STAT"}),
    [](const testing::TestParamInfo<MoveCase>& caseInfo) {
      return std::string(caseInfo.param.Name);
    });

}  // namespace
}  // namespace cfg
