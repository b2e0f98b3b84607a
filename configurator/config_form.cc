// The form window: its fixed texts, the twelve fields, and the moves between them by
// the exit codes of the field editors.
#include <array>

#include "configurator/config_program.h"
#include "configurator/config_windows.h"
#include "configurator/directory_check.h"
#include "configurator/field_editors.h"
#include "console/console.h"

namespace cfg {
namespace {

constexpr int kTextMaxLen = 25;
constexpr uint8_t kFieldAttr = 0x1E;

struct FormField {
  int Column, Row;
  std::string FormFields::* Text;  // a text field, or
  int16_t FormFields::* Number;    // a number field with its limits
  int Min, Max;
};

// Fields in the order of FieldIndex, at their places in the form's interior. The year
// runs to 2099: the day numbering agrees with the calendar up to 28 February 2100.
const std::array<FormField, kFieldCount> kFields = {{
    {28, 4, &FormFields::OperatorName, nullptr, 0, 0},
    {28, 5, &FormFields::BoardName, nullptr, 0, 0},
    {28, 6, &FormFields::CityAndState, nullptr, 0, 0},
    {28, 7, &FormFields::NetAddress, nullptr, 0, 0},
    {40, 8, nullptr, &FormFields::Month, 1, 12},
    {51, 8, nullptr, &FormFields::Day, 1, 32000},
    {63, 8, nullptr, &FormFields::Year, 1900, 2099},
    {44, 10, &FormFields::MessageBasePath, nullptr, 0, 0},
    {44, 11, &FormFields::DataPath, nullptr, 0, 0},
    {44, 12, &FormFields::AreaListPath, nullptr, 0, 0},
    {44, 13, &FormFields::AreaReportPath, nullptr, 0, 0},
    {44, 14, &FormFields::SummaryPath, nullptr, 0, 0},
}};

struct FixedText {
  int Column, Row;
  uint8_t Attr;
  const char* Text;
};

const std::array<FixedText, 13> kFixedTexts = {{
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
    {40, 15, 0x1B, "Press     to accept data."},
    {46, 15, 0x1C, "F10"},
}};

void WriteText(int column, int row, uint8_t attr, std::string_view text) {
  con::GotoXY(column, row);
  con::SetTextAttr(attr);
  con::Write(text);
}

void DrawFixedTexts(const ConfigProgram& program) {
  WriteText(15, 2, 0x1C, shared::VersionLine(program.Record, " - "));
  for (const FixedText& fixed : kFixedTexts) {
    WriteText(fixed.Column, fixed.Row, fixed.Attr, fixed.Text);
  }
}

// Runs the editor of the field at FieldIndex on its edit copy. When the piped input has
// run out, the copy stays as it was and nothing more is checked or drawn.
void EditField(ConfigProgram& program) {
  const FormField& field = kFields[static_cast<size_t>(program.FieldIndex - 1)];
  con::GotoXY(field.Column, field.Row);
  if (field.Text != nullptr) {
    std::string& value = program.Edit.*field.Text;
    std::string edited = EditText(value, kTextMaxLen, program.ExitCode);
    if (program.ExitCode == kInputEnded) return;
    value = edited;
    if (value.size() > kTextMaxLen) value.resize(kTextMaxLen);
    if (program.FieldIndex >= kFirstDirectoryField) {
      value = NormaliseDirectory(value);
      CheckDirectoryField(program.FieldIndex, value);
    }
    if (value != program.Original.*field.Text) program.Changed = true;
  } else {
    int16_t& value = program.Edit.*field.Number;
    value = EditNumber("", value, field.Min, field.Max, program.ExitCode);
    if (value != program.Original.*field.Number) program.Changed = true;
  }
}

// The next FieldIndex for the editor's exit code; wraps at both ends.
int NextFieldIndex(int fieldIndex, uint8_t exitCode, int fieldCount) {
  switch (exitCode) {
    case kNextField:
      return fieldIndex >= fieldCount ? 1 : fieldIndex + 1;
    case kPreviousField:
      return fieldIndex <= 1 ? fieldCount : fieldIndex - 1;
    case kFirstField:
      return 1;
    case kLastField:
      return fieldCount;
    case kAcceptForm:
      return fieldCount + 5;  // ends the loop
    default:
      return fieldIndex;
  }
}

}  // namespace

void OpenForm(ConfigProgram& program) {
  con::OpenWindow(FormWindow());
  DrawFixedTexts(program);
}

FormEnd EditFields(ConfigProgram& program) {
  program.FieldIndex = 1;
  con::SetTextAttr(kFieldAttr);
  while (program.FieldIndex <= program.FieldCount) {
    EditField(program);
    if (program.ExitCode == kQuitForm || program.ExitCode == kInputEnded) return FormEnd::Quit;
    program.FieldIndex = NextFieldIndex(program.FieldIndex, program.ExitCode, program.FieldCount);
  }
  return FormEnd::Accepted;
}

FormEnd RunForm(ConfigProgram& program) {
  OpenForm(program);
  FormEnd end = EditFields(program);
  con::CloseWindow();
  return end;
}

}  // namespace cfg
