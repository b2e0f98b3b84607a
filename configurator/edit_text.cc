// EditText: a one-line text editor with insert and overwrite modes.
#include <algorithm>
#include <string>

#include "configurator/field_editors.h"
#include "console/console.h"

namespace cfg {
namespace {

struct TextField {
  int X = 1, Y = 1;
  int MaxLen = 1;
  std::string Text;
  int Pos = 1;  // 1 to MaxLen + 1
  bool Insert = true;
  bool Fresh = true;  // no key handled yet
};

void WriteAt(const TextField& field, std::string_view text) {
  con::GotoXY(field.X, field.Y);
  con::Write(text);
}

void DrawShade(const TextField& field) {
  WriteAt(field, std::string(static_cast<size_t>(field.MaxLen), kShade));
}

void PlaceCursor(const TextField& field) { con::GotoXY(field.X + field.Pos - 1, field.Y); }

void SetModeCursor(bool insert) {
  if (insert) {
    con::SetCursorShape(8, 9);
  } else {
    con::SetCursorShape(5, 9);
  }
}

// Removes the character at Pos, if Pos lies within the text, and shows the shade again.
void DeleteAtPos(TextField& field) {
  if (field.Pos <= static_cast<int>(field.Text.size())) {
    field.Text.erase(static_cast<size_t>(field.Pos - 1), 1);
    DrawShade(field);
  }
}

void EnterCharacter(TextField& field, char character) {
  auto code = static_cast<unsigned char>(character);
  if (field.Fresh && code >= 32 && code <= 126) {
    // The first key types the field afresh.
    DrawShade(field);
    field.Text = " ";
    field.Pos = 1;
  }
  auto index = static_cast<size_t>(field.Pos - 1);
  auto maxLen = static_cast<size_t>(field.MaxLen);
  if (index >= maxLen) return;  // the field is full behind the cursor: nothing to type into
  if (index > field.Text.size()) field.Text.resize(index, ' ');
  if (field.Insert || index >= field.Text.size()) {
    field.Text.insert(index, 1, character);
    if (field.Text.size() > maxLen) field.Text.resize(maxLen);
  } else {
    field.Text[index] = character;
  }
  WriteAt(field, field.Text);
  if (field.Pos <= field.MaxLen) ++field.Pos;
}

void MoveRight(TextField& field) {
  if (field.Pos < field.MaxLen) ++field.Pos;
  // Moving past the end makes the text longer with blanks up to and including the cursor's
  // place, but never longer than the field: behind a full text the cursor stands at
  // MaxLen + 1, where no character goes.
  const int length = std::min(field.Pos, field.MaxLen);
  if (length > static_cast<int>(field.Text.size())) {
    field.Text.resize(static_cast<size_t>(length), ' ');
  }
}

void MoveToEnd(TextField& field) {
  field.Pos = static_cast<int>(field.Text.size()) + 1;
  con::GotoXY(field.X, field.Y);
  con::ClrEol();
  DrawShade(field);
  WriteAt(field, field.Text);
}

// Acts on a key that does not leave the field.
void EditKey(TextField& field, int key) {
  switch (key) {
    case kExtended + kScanHome:
      field.Pos = 1;
      break;
    case kExtended + kScanEnd:
      MoveToEnd(field);
      break;
    case kExtended + kScanLeft:
      if (field.Pos > 1) --field.Pos;
      break;
    case kExtended + kScanRight:
      MoveRight(field);
      break;
    case kExtended + kScanIns:
      field.Insert = !field.Insert;
      SetModeCursor(field.Insert);
      break;
    case kExtended + kScanDel:
      DeleteAtPos(field);
      break;
    case kKeyBackspace:
      if (field.Pos > 1) {
        --field.Pos;
        DeleteAtPos(field);
      }
      break;
    default:
      if (key > 0 && key < kExtended) EnterCharacter(field, static_cast<char>(key));
      break;  // other extended keys do nothing
  }
}

// Leaving by a key: the shade goes, trailing blanks go, the text stays shown.
std::string LeaveByKey(TextField& field) {
  con::GotoXY(field.X, field.Y);
  con::ClrEol();
  size_t end = field.Text.find_last_not_of(' ');
  field.Text.resize(end == std::string::npos ? 0 : end + 1);
  WriteAt(field, field.Text);
  return field.Text;
}

// The field at the cursor: the shade over its whole length, the value over it, the
// cursor behind the value, in insert mode.
TextField OpenField(std::string_view value, int maxLen) {
  TextField field;
  field.MaxLen = maxLen < 1 ? 1 : (maxLen > 255 ? 255 : maxLen);
  field.Text = std::string(value.substr(0, static_cast<size_t>(field.MaxLen)));
  SetModeCursor(true);
  field.X = con::WhereX();
  field.Y = con::WhereY();
  DrawShade(field);
  WriteAt(field, field.Text);
  field.Pos = static_cast<int>(field.Text.size()) + 1;
  PlaceCursor(field);
  return field;
}

}  // namespace

int LeavingCode(int key) {
  switch (key) {
    case kExtended + kScanF10:
      return kAcceptForm;
    case kExtended + kScanUp:
      return kPreviousField;
    case kExtended + kScanPgUp:
      return kFirstField;
    case kExtended + kScanDown:
      return kNextField;
    case kExtended + kScanPgDn:
      return kLastField;
    case kKeyTab:
      return kNextField;
    case kKeyEnter:
      return kNextField;
    default:
      return -1;
  }
}

std::string EditText(std::string_view value, int maxLen, uint8_t& exitCode) {
  TextField field = OpenField(value, maxLen);
  for (;;) {
    int key = ReadEditorKey();
    if (key == kKeyEsc || key == con::kEndOfInput) {
      exitCode = key == kKeyEsc ? kQuitForm : kInputEnded;
      return std::string();
    }
    int leaving = LeavingCode(key);
    if (leaving >= 0) {
      exitCode = static_cast<uint8_t>(leaving);
      return LeaveByKey(field);
    }
    int before = field.Pos;
    EditKey(field, key);
    WriteAt(field, field.Text);
    PlaceCursor(field);
    field.Fresh = false;
    if (field.Pos > field.MaxLen && field.Pos != before) {
      // The last free place was typed into (or End reached a full text): the field is
      // left as it stands, trailing blanks and shade included.
      WriteAt(field, field.Text);
      exitCode = kNextField;
      return field.Text;
    }
  }
}

int ReadEditorKey() {
  int key = con::ReadKey();
  if (key != 0) return key;
  int scan = con::ReadKey();
  if (scan == con::kEndOfInput) return con::kEndOfInput;
  return kExtended + scan;
}

}  // namespace cfg
