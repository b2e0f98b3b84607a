// KORVANEX's usage screen, its answer to /h and --help.
#pragma once

namespace frame {

// Clears the screen in the attribute in force and writes the usage lines.
void WriteKorvanexUsageScreen();

}  // namespace frame
