// Normalising and checking the directory fields of the form.
#include "configurator/directory_check.h"

#include "console/console.h"
#include "platform/host/ascii_case.h"
#include "platform/names/dos_names.h"
#include "shared/configured_folders.h"

namespace cfg {
namespace {

constexpr int kMessageColumn = 10;
constexpr int kDirectoryRow = 16;
constexpr int kFileRow = 17;

// Both separate the parts of a name, as they do wherever a program opens a file.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void ClearMessageRow(int row) {
  con::GotoXY(kMessageColumn, row);
  con::ClrEol();
}

void WriteMessage(int row, std::string_view text) {
  con::GotoXY(kMessageColumn, row);
  con::Write(text);
}

// Does the directory search find an entry called `expected` for `name`? A bare drive
// names no entry, so it never passes.
bool FindsEntry(const std::string& name, bool admitDirectories, std::string_view expected) {
  std::string found;
  return dos::FindFirst(name, admitDirectories, found) && found == expected;
}

void CheckFileInside(const std::string& value, std::string_view fileName,
                     std::string_view message) {
  ClearMessageRow(kFileRow);
  if (!FindsEntry(shared::FileInDirectory(value, "\\" + std::string(fileName)), false, fileName)) {
    WriteMessage(kFileRow, message);
  }
}

}  // namespace

std::string NormaliseDirectory(std::string_view value) {
  std::string result = ascii::UpperCopy(value);
  while (!result.empty() && IsSeparator(result.back())) result.pop_back();
  return result;
}

std::string LastPart(std::string_view value) {
  size_t separator = value.find_last_of("\\/");
  return std::string(separator == std::string_view::npos ? value : value.substr(separator + 1));
}

void CheckDirectoryField(int fieldIndex, const std::string& value) {
  std::string lastPart = LastPart(value);
  ClearMessageRow(kDirectoryRow);
  if (fieldIndex > kAreaListField) ClearMessageRow(kFileRow);
  if (!FindsEntry(value, true, lastPart)) {
    if (fieldIndex == kDataField) {
      WriteMessage(kDirectoryRow, "I can not find a directory named " + lastPart);
    } else {
      WriteMessage(kDirectoryRow, "I can not find that directory.");
    }
  }
  if (fieldIndex == kMessageBaseField) {
    CheckFileInside(value, "MSGHDR.BBS", "I can not find Messagebase files.");
  } else if (fieldIndex == kAreaListField) {
    CheckFileInside(value, "AREAS.BBS", "I can not find AREAS.BBS.");
  }
}

}  // namespace cfg
