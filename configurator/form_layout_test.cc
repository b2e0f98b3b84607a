// The form window as the operator sees it: frame, heading, fixed texts, fields and the
// warnings of the directory checks.
#include <gtest/gtest.h>

#include "configurator/config_program.h"
#include "configurator/config_test_support.h"
#include "configurator/directory_check.h"
#include "configurator/test_keys.h"
#include "console/console.h"
#include "console/console_testing.h"
#include "platform/host/ascii_case.h"

namespace cfg {
namespace {

using namespace cfg::keys;
using namespace cfg::test_support;

// Opens the configuration form on a stored record, feeds it keys and reads the screen back to
// check texts, colours and warnings. The expected places are given in the form window's own
// coordinates, and these two helpers turn them into screen coordinates: the frame's corner is at
// 5, 5, so column 1 of row 1 is the cell at 6, 6. OpenOn has to run before anything is checked,
// since it stores the record, loads it and draws the form. The tests then either run the fields
// through EditFields or call the check of one directory field directly.
int FormX(int column) { return column + 5; }
int FormY(int row) { return row + 5; }

// Fixture for the tests that need the open form; it adds the stored record and the drawing of the
// form to what ScratchFolder provides.
class FormScreen : public ScratchFolder {
 protected:
  // Opens the form on a saved file whose stamp is not this program's.
  void OpenOn(const std::string& keys) {
    shared::ConfigRecord c = SavedConfig();
    c.VersionNumber.Bytes = {0x82, 0, 0, 0, 0, 0};
    c.VersionLabel.Assign("Release");
    c.VersionDate = 700000;
    // The record must be stored before the load below can find it. Its foreign stamp matters to
    // the heading test, which expects the version line of the program and not one taken from the
    // file.
    WriteStored(c);
    StartRun(keys);
    // A failed ASSERT returns from this helper only; the calling test still goes on after OpenOn.
    ASSERT_TRUE(LoadOrCreateConfig(Program));
    PrepareForm(Program);
    OpenForm(Program);
  }
};

struct FixedText {
  int Column, Row;
  uint8_t Attr;
  std::string Text;
};

TEST_F(FormScreen, FrameHeadingAndFixedTexts) {
  OpenOn("");
  // The corners at 5, 5 and 75, 23 leave an interior of columns 1 to 69 and rows 1 to 17 in window
  // coordinates.
  EXPECT_EQ(con::CellAt(5, 5).Char, 0xDA);  // single frame
  EXPECT_EQ(con::CellAt(75, 23).Char, 0xD9);
  EXPECT_EQ(con::CellAt(5, 5).Attr, 0x1D);
  EXPECT_NE(con::RowText(5).find(" Quillmar Hudson Messagebase Traffic Report Configuration "),
            std::string::npos);
  // A line in several colours is listed in pieces that join up: "Press " starts at column 40 and
  // takes six cells, so "F10" follows at 46 and the rest at 49.
  const FixedText texts[] = {
      {15, 2, 0x1C, "Version 1.40 - Fri, Jul  3, 1992"},
      {5, 4, 0x1F, "Enter Your Name: "},
      {5, 5, 0x1F, "Enter Board Name: "},
      {5, 6, 0x1F, "Enter City and State: "},
      {5, 7, 0x1F, "Enter Net Address: "},
      {5, 8, 0x1F, "Enter Report Starting Date: Month         Day       Year"},
      {5, 10, 0x1F, "Enter Path to messagebase"},
      {5, 11, 0x1F, "Enter Path to place data files."},
      {5, 12, 0x1F, "Enter Path to AREAS.BBS"},
      {29, 12, 0x1D, "or MESSAGES.RA if TALVERIN.EXE IS used."},
      {5, 13, 0x1F, "Enter Directory for Area Reports: "},
      {5, 14, 0x1F, "Enter Directory for Report Summary: "},
      {40, 15, 0x1B, "Press "},
      {46, 15, 0x1C, "F10"},
      {49, 15, 0x1B, " to accept data."},
  };
  for (const FixedText& t : texts) {
    SCOPED_TRACE(t.Text);
    int length = static_cast<int>(t.Text.size());
    EXPECT_EQ(TextAt(FormX(t.Column), FormY(t.Row), length), t.Text);
    EXPECT_TRUE(AttrAt(FormX(t.Column), FormY(t.Row), length, t.Attr));
  }
  // No field shows its value before its editor opens it.
  EXPECT_EQ(TextAt(FormX(28), FormY(4), 9), "         ");
  EXPECT_TRUE(AttrAt(FormX(28), FormY(4), 9, 0x1D));
}

TEST_F(FormScreen, FieldsStayShownAtTheirPlaces) {
  // A field shows its value only after it was opened, so the keys must reach all twelve. PgDn goes
  // from field 1 to 12, Enter there goes round to field 1, ten more Enters pass fields 1 to 10,
  // and F10 accepts in field 11.
  OpenOn(kPgDn + kEnter + Repeat(kEnter, 10) + kF10);
  ASSERT_EQ(EditFields(Program), FormEnd::Accepted);
  struct Shown {
    int Column, Row;
    std::string Text;
  };
  const Shown fields[] = {
      {28, 4, "Joe Sysop"},
      {28, 5, "Test Board"},
      {28, 6, "Springfield"},
      {28, 7, "2:280/100"},
      {40, 8, "1"},
      {51, 8, "1"},
      {63, 8, "1993"},
      {44, 10, "C:\\RA\\MSGBASE"},
      {44, 11, "C:\\RA\\DATA"},
      {44, 12, "C:\\RA\\AREAS"},
      {44, 13, "C:\\FD\\STAT"},
      {44, 14, "C:\\FD\\STAT"},
  };
  for (const Shown& f : fields) {
    SCOPED_TRACE(f.Text);
    int length = static_cast<int>(f.Text.size());
    // The one cell more than the text must be blank, which shows that the shade was removed on
    // leaving.
    EXPECT_EQ(TextAt(FormX(f.Column), FormY(f.Row), length + 1), f.Text + " ");
    EXPECT_TRUE(AttrAt(FormX(f.Column), FormY(f.Row), length, 0x1E));
  }
  // Field 10 was drawn over the end of the hint and leaving it cleared the row to the edge.
  EXPECT_EQ(TextAt(FormX(29), FormY(12), 15), "or MESSAGES.RA ");
  EXPECT_EQ(TextAt(FormX(55), FormY(12), 15), std::string(15, ' '));
  // Passing through the fields without typing must not count as a change.
  EXPECT_FALSE(Program.Changed);
}

TEST_F(FormScreen, DirectoryFieldIsStoredNormalised) {
  // Enter goes to field 2, PgDn to field 12 and three times Up to field 9, the data path. The
  // first typed character replaces the old value, so nothing has to be deleted.
  OpenOn(kEnter + kPgDn + kUp + kUp + kUp + "c:\\ra\\\\" + kF10);
  ASSERT_EQ(EditFields(Program), FormEnd::Accepted);
  EXPECT_EQ(Program.Edit.DataPath, "C:\\RA");
  EXPECT_TRUE(Program.Changed);
}

// One call of CheckDirectoryField. Field is the number of the form field, 8 to 12 for the
// directories.
struct CheckCase {
  const char* Name;
  int Field;
  std::string Value;
  std::string Row16, Row17;  // the interior from column 10, blanks removed at the end
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.Name; }

class DirectoryChecks : public FormScreen, public ::testing::WithParamInterface<CheckCase> {};

std::string MessageRow(int row) {
  std::string text = TextAt(FormX(10), FormY(row), 60);
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text is
  // erased and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST_P(DirectoryChecks, WarnOnRows16And17) {
  const CheckCase& c = GetParam();
  // The names on the disk are in mixed case while the table gives the values in upper case, so the
  // checks must find folders and files regardless of case.
  MakeFile("ra/msgbase/MSGHDR.BBS");
  MakeFile("ra/lists/MESSAGES.RA");
  MakeFile("ra/lists/AREAS.RPT");
  MakeFile("ra/Areas/areas.bbs");
  MakeFolder("FD/STAT");
  MakeFile("FD/NOTES.TXT");
  // A board that this user may only read: its files are found all the same.
  MakeFile("RO/MSGBASE/MSGHDR.BBS");
  fs::permissions(Drive() / "RO/MSGBASE/MSGHDR.BBS",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder loses its write permission only after its file was made. The execute bits stay,
  // because reaching a file through the folder needs them.
  fs::permissions(Drive() / "RO/MSGBASE", fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
  OpenOn("");
  con::SetTextAttr(0x1E);
  // Old texts on both rows tell a row that the check cleared from one that it left alone. They are
  // placed in window coordinates, the same cells that MessageRow reads through FormX and FormY.
  con::PutTextAt(10, 16, 0x1E, "OLD MESSAGE");
  con::PutTextAt(10, 17, 0x1E, "OLD MESSAGE");
  CheckDirectoryField(c.Field, c.Value);
  EXPECT_EQ(MessageRow(16), c.Row16);
  EXPECT_EQ(MessageRow(17), c.Row17);
  if (!c.Row16.empty()) {
    EXPECT_TRUE(AttrAt(FormX(10), FormY(16), 10, 0x1E));
  }
}

const std::string kNoDir = "I can not find that directory.";
const std::string kNoBase = "I can not find Messagebase files.";
const std::string kNoAreas = "I can not find AREAS.BBS.";
const std::string kOld = "OLD MESSAGE";

// Row 16 reports the folder and row 17 the files expected in it, so a missing folder in field 8 or
// 10 gives both warnings. Field 9 names the last part of the path and leaves row 17 untouched,
// hence kOld there; fields 11 and 12 clear that row. A drive without a folder counts as not found.
// The lists folder holds MESSAGES.RA and AREAS.RPT, and neither stands in for AREAS.BBS.
INSTANTIATE_TEST_SUITE_P(
    Values, DirectoryChecks,
    testing::Values(CheckCase{"MessageBaseFound", 8, "C:\\RA\\MSGBASE", "", ""},
                    CheckCase{"MessageBaseReadOnly", 8, "C:\\RO\\MSGBASE", "", ""},
                    CheckCase{"MessageBaseFolderMissing", 8, "C:\\RA\\NOPE", kNoDir, kNoBase},
                    CheckCase{"MessageBaseFilesMissing", 8, "C:\\FD\\STAT", "", kNoBase},
                    CheckCase{"MessageBaseBareDrive", 8, "C:", kNoDir, kNoBase},
                    CheckCase{"DataFolderMissingNamesIt", 9, "C:\\RA\\NOPE",
                              "I can not find a directory named NOPE", kOld},
                    CheckCase{"DataBareDrive", 9,
                              "C:", "I can not find a directory named C:", kOld},
                    CheckCase{"DataFound", 9, "C:\\FD\\STAT", "", kOld},
                    CheckCase{"AreaListWithoutAreasBbs", 10, "C:\\RA\\LISTS", "", kNoAreas},
                    CheckCase{"AreaListFound", 10, "C:\\RA\\AREAS", "", ""},
                    CheckCase{"AreaListMissing", 10, "D:\\RA", kNoDir, kNoAreas},
                    CheckCase{"ReportFolderIsAFile", 11, "C:\\FD\\NOTES.TXT", "", ""},
                    CheckCase{"ReportFolderMissing", 11, "C:\\FD\\GONE", kNoDir, ""},
                    CheckCase{"SummaryBareDrive", 12, "C:", kNoDir, ""},
                    CheckCase{"SummaryFound", 12, "C:\\FD\\STAT", "", ""},
                    CheckCase{"RelativeFolderFound", 12, "DOSDEVICES", "", ""}),
    [](const testing::TestParamInfo<CheckCase>& caseInfo) {
      return std::string(caseInfo.param.Name);
    });

// Separators of both kinds are removed at the end and kept inside, so "d:/x/\/" becomes "D:/X" and
// a lone backslash becomes empty. LastPart also splits at both kinds and returns a text without
// separators whole.
TEST(DirectoryValue, NormaliseAndLastPart) {
  EXPECT_EQ(NormaliseDirectory("c:\\ra\\msgbase\\"), "C:\\RA\\MSGBASE");
  EXPECT_EQ(NormaliseDirectory("C:\\\\\\"), "C:");
  EXPECT_EQ(NormaliseDirectory("\\"), "");
  EXPECT_EQ(NormaliseDirectory("d:/x/\\/"), "D:/X");
  EXPECT_EQ(LastPart("C:\\RA\\MSGBASE"), "MSGBASE");
  EXPECT_EQ(LastPart("C:\\RA/MSGBASE"), "MSGBASE");
  EXPECT_EQ(LastPart("../DATA"), "DATA");
  EXPECT_EQ(LastPart("C:"), "C:");
  EXPECT_EQ(LastPart(""), "");
}

// Every form of folder name that the other programs open passes the check when the
// folder is there, typed into field 9 (whose warning names the last part); the value is
// stored in upper case as typed, without the separators at its end.
TEST_F(FormScreen, DirectoryCheckTakesEveryFormOfFolderName) {
  struct Case {
    std::string Typed, Stored, Warning;
  };
  // The entry built from the scratch folder's own name goes up one level and down again; that name
  // differs between runs, so the expected value is computed.
  const Case cases[] = {
      {"/tmp", "/TMP", ""},
      {"/tmp/", "/TMP", ""},
      {"sub/", "SUB", ""},
      {"sub//inner//", "SUB//INNER", ""},
      {"./sub/inner", "./SUB/INNER", ""},
      {"sub/../data", "SUB/../DATA", ""},
      {"../" + Folder.filename().string(), "../" + ascii::UpperCopy(Folder.filename().string()),
       ""},
      {"c:\\ra\\msgbase\\", "C:\\RA\\MSGBASE", ""},
      {"c:/ra\\msgbase/", "C:/RA\\MSGBASE", ""},
      {"sub/nope/", "SUB/NOPE", "I can not find a directory named NOPE"},
      {"c:/", "C:", "I can not find a directory named C:"},
  };
  // Both folders are needed for "sub/../data", which passes through the first to reach the second.
  fs::create_directories(Folder / "sub" / "inner");
  fs::create_directories(Folder / "data");
  MakeFolder("ra/msgbase");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Opening the form anew for each case stores and loads the record again, so no path or warning
    // is carried over from the case before.
    OpenOn(kEnter + kPgDn + kUp + kUp + kUp + c.Typed + kF10);
    ASSERT_EQ(EditFields(Program), FormEnd::Accepted);
    EXPECT_EQ(Program.Edit.DataPath, c.Stored);
    EXPECT_EQ(MessageRow(16), c.Warning);
  }
}

}  // namespace
}  // namespace cfg
