// The configuration as the programs take it: read, or the program ends with the DOS
// errorlevel that tells why not.
#pragma once

#include <string_view>

#include "shared/config_record.h"

namespace frame {

// The start of the file work of a program that works on korvanex.cfg's folders
// (KORVANEX, TALVERIN, Pinmark): the run lock, the end of a commit cut short, the
// orphaned temporaries. A folder without a usable korvanex.cfg (and no commit record) is
// no working folder: nothing is locked or created there, so that the configuration stop
// which follows tells the cause, not a folder this user may not write.
void StartWorkOnConfiguration(std::string_view programName);

// Reads korvanex.cfg from the current directory, or writes an empty line and
// "KORVANEX.CFG Not found, exiting errorlevel 5" / "Configuration Incorrect, exiting
// errorlevel 10" through the console and ends with 5 or 10, the reason on standard error.
// Once it is read, the temporary files of ended runs are removed from the folders it names.
shared::ConfigRecord LoadConfigOrStop();

// The same stop for a program that changes nothing in the working folder (korvastat):
// korvanex.cfg is opened for reading only, and a stop is its one line on standard error
// with the exit code 5 or 10.
shared::ConfigRecord ReadConfigForReadingOrStop();
// The same one-line stop over the probe that the runs make (korvanex.cfg that can be
// opened for reading and writing), for a look at the setup that changes nothing.
shared::ConfigRecord ReadConfigAsTheRunsDoOrStop();

}  // namespace frame
