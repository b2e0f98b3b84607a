// KORVANEX's usage screen, its answer to /h and --help.
#pragma once

namespace reporter {

// Clears the screen in the attribute in force and writes the usage lines.
void WriteUsageScreen();

}  // namespace reporter
