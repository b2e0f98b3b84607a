// The configuration as KORVANEX, TALVERIN and Pinmark take it: read, or the program
// ends with the DOS errorlevel that tells why not.
#pragma once

#include "shared/config_record.h"

namespace frame {

// Reads korvanex.cfg from the current directory, or writes an empty line and
// "KORVANEX.CFG Not found, exiting errorlevel 5" / "Configuration Incorrect, exiting
// errorlevel 10" through the console and ends with 5 or 10, the reason on standard error.
// Once it is read, the temporary files of ended runs are removed from the folders it names.
shared::ConfigRecord LoadConfigOrStop();

}  // namespace frame
