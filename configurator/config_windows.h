// The windows of KORVACFG and the question they ask.
#pragma once

#include "console/console.h"

namespace cfg {

enum class CreateReason { Missing, Unreadable };

con::WindowSpec CreateFileWindow(CreateReason reason);
con::WindowSpec FormWindow();
con::WindowSpec SaveWindow();
con::WindowSpec ClosingWindow();

// Reads keys until "Y", "y", "N" or "n" and returns it in lower case; every other key is
// ignored. The end of piped input answers "n".
char ReadYesNo();

// The create question in its window; the window is removed again. 'y' or 'n'.
char AskCreateFile(CreateReason reason);
// Opens the create-file window and writes the question into it.
void ShowCreateQuestion(CreateReason reason);

}  // namespace cfg
