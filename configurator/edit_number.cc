// EditNumber: a bounded integer entry. The upper bound is tested on every key, with a
// conversion that no entry can overflow; the lower bound only when the field is accepted,
// so that an entry may pass through small values and a minus sign while it is typed.
#include <cstdint>
#include <string>

#include "configurator/field_editors.h"
#include "console/console.h"

namespace cfg {
namespace {

constexpr int kMaxEntryLength = 255;

struct NumberField {
  int X = 1, Y = 1;
  int16_t Value = 0;  // the value the field opened with
  int16_t Current = 0;
  int Max = 0;
  std::string Entry;
};

void SetForeground(uint8_t foreground) {
  con::SetTextAttr(static_cast<uint8_t>((con::TextAttr() & 0xF0) | foreground));
}

void WriteAt(const NumberField& field, std::string_view text) {
  con::GotoXY(field.X, field.Y);
  con::Write(text);
}

// `count` blanks from the field's start, then `text` from its start.
void ShowOver(const NumberField& field, size_t count, std::string_view text) {
  WriteAt(field, std::string(count, ' '));
  WriteAt(field, text);
}

// Converts like the run time's integer conversion: leading blanks skipped, an optional
// sign, digits. The value saturates far beyond any bound, so it also serves as the
// conversion of unlimited range. Returns 0 on success, else the 1-based place of the
// first character that could not be used (one past the end when digits were still
// wanted).
int ConvertEntry(const std::string& entry, int64_t& result) {
  size_t i = entry.find_first_not_of(' ');
  if (i == std::string::npos) return static_cast<int>(entry.size()) + 1;
  bool negative = entry[i] == '-';
  if (entry[i] == '-' || entry[i] == '+') ++i;
  if (i == entry.size()) return static_cast<int>(i) + 1;
  int64_t value = 0;
  for (; i < entry.size(); ++i) {
    if (entry[i] < '0' || entry[i] > '9') return static_cast<int>(i) + 1;
    value = value * 10 + (entry[i] - '0');
    if (value > 1'000'000'000) value = 1'000'000'000;
  }
  result = negative ? -value : value;
  return 0;
}

void DiscardEntry(NumberField& field) {
  WriteAt(field, "     ");
  field.Entry.clear();
  con::GotoXY(field.X, field.Y);
}

// Tests the entry after every key that neither undoes nor accepts the field.
void CheckEntry(NumberField& field) {
  int64_t value = 0;
  int failedAt = ConvertEntry(field.Entry, value);
  if (failedAt == 0 && value > field.Max) {  // no number counts as 0: never above Max
    DiscardEntry(field);                     // Current keeps its value
    return;
  }
  if (failedAt == 0) {
    field.Current = static_cast<int16_t>(value < -32768 ? -32768 : value);
  } else if (failedAt == 2) {
    field.Current = 0;  // a lone minus sign: a negative number is on its way
  } else {
    DiscardEntry(field);
    field.Current = 0;
  }
}

void TypeKey(NumberField& field, char key) {
  if (static_cast<int>(field.Entry.size()) < kMaxEntryLength) field.Entry += key;
  ShowOver(field, 6, field.Entry);
  CheckEntry(field);
}

void RubOut(NumberField& field) {
  int column = con::WhereX();
  if (column > 1) {
    con::GotoXY(column - 1, con::WhereY());
    con::Write(" ");
    con::GotoXY(column - 1, con::WhereY());
  }
  if (!field.Entry.empty()) field.Entry.pop_back();
  WriteAt(field, field.Entry);
  CheckEntry(field);
}

// A number field is left by every extended key, those that lead nowhere else to the next field.
uint8_t AcceptCode(int key) {
  const int code = LeavingCode(key);
  return code < 0 ? kNextField : static_cast<uint8_t>(code);
}

int16_t Accept(NumberField& field, int min) {
  if (field.Entry.empty()) {
    ShowOver(field, 6, std::to_string(field.Value));
    field.Current = field.Value;
  }
  if (field.Current < min) {
    ShowOver(field, 10, "0");
    return 0;
  }
  return field.Current;
}

// The prompt in yellow, then the field after it showing the starting value in white
// (the shade when it is 0); the cursor at the field's start, the foreground yellow.
NumberField OpenField(std::string_view prompt, int16_t value, int max) {
  SetForeground(14);
  con::Write(prompt);
  NumberField field;
  field.X = con::WhereX();
  field.Y = con::WhereY();
  field.Value = value;
  field.Current = value;
  field.Max = max;
  SetForeground(15);
  con::Write(value != 0 ? std::to_string(value) : std::string(5, kShade));
  con::GotoXY(field.X, field.Y);
  SetForeground(14);
  return field;
}

}  // namespace

int16_t EditNumber(std::string_view prompt, int16_t value, int min, int max, uint8_t& exitCode) {
  NumberField field = OpenField(prompt, value, max);
  for (;;) {
    int key = ReadEditorKey();
    if (key == con::kEndOfInput) {
      exitCode = kInputEnded;
      return value;
    }
    if (key == kKeyEsc) {
      ShowOver(field, 6, std::to_string(value));
      exitCode = kNextField;
      return value;
    }
    if (key == '-' || (key >= '0' && key <= '9')) {
      TypeKey(field, static_cast<char>(key));
    } else if (key == kKeyBackspace) {
      RubOut(field);
    } else if (key == kKeyEnter || key == kKeyTab || key >= kExtended) {
      exitCode = AcceptCode(key);
      return Accept(field, min);
    } else {
      CheckEntry(field);
    }
  }
}

}  // namespace cfg
