// korvacfg --print: the settings of korvanex.cfg as text, one "Name: value" a line, for
// a look, a script or a mail; the file is only read.
#pragma once

#include <string>
#include <string_view>

#include "shared/config_record.h"

namespace cfg {

// Every field of the record by its name, the texts from code page 437 to UTF-8 (a
// control byte as '?'), the days as dates.
std::string SettingsText(const shared::ConfigRecord& record);
// With --print among the arguments: writes the settings of korvanex.cfg in the current
// directory and ends the program with 0; a missing or short file stops with 5 or 10 and
// its one line on standard error. Returns otherwise.
void AnswerPrint(int argc, char** argv);

}  // namespace cfg
