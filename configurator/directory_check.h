// The directory fields of the form (8 to 12): made upper case without trailing
// separators ("\\" or "/"), then looked up, with warnings on rows 16 and 17 of the form.
#pragma once

#include <string>
#include <string_view>

namespace cfg {

constexpr int kMessageBaseField = 8;
constexpr int kDataField = 9;
constexpr int kAreaListField = 10;
constexpr int kFirstDirectoryField = 8;

// The value in upper case with every separator at its end removed; "/" stays "/"
// elsewhere.
std::string NormaliseDirectory(std::string_view value);

// The characters after the last separator, or the whole value when it has none.
std::string LastPart(std::string_view value);

// Clears the field's message rows and writes a warning for a directory that can't be
// found, and for field 8 and 10 for a missing MSGHDR.BBS or AREAS.BBS in it. The
// warnings change nothing: the value stays as entered.
void CheckDirectoryField(int fieldIndex, const std::string& value);

}  // namespace cfg
