// Reading and writing korvanex.cfg in the current directory, and the explanations of a
// configuration that can't be had, for standard error.
#pragma once

#include <string>

#include "platform/stop/dos_errors.h"
#include "shared/config_record.h"

namespace shared {

enum class ConfigReadResult { Ok, Missing, TooShort };

// Opens "korvanex.cfg" for reading and writing (a failure is the error stop) and reads
// the first 276 bytes, the read tested: false (the file closed, any error of the close
// ignored) when the file is too short for a record; any other read failure is the stop.
[[nodiscard]] bool ReadConfigRecord(ConfigRecord& record);

// For a program that only reads the working folder (korvastat): Missing when there is
// no korvanex.cfg; one that is there is opened for reading only (a failure is the error
// stop), so that a user who may only read the folder is served.
[[nodiscard]] ConfigReadResult ReadConfigFileForReading(ConfigRecord& record);

// The probe alone: is there a korvanex.cfg that can be opened for reading and writing?
bool ConfigFileUsable();

// Probes "korvanex.cfg" with FileExists, opens it for reading and writing (a failure is
// the error stop), reads the first 276 bytes (tested) and closes it.
[[nodiscard]] ConfigReadResult ReadConfigFile(ConfigRecord& record);

// Why the probe found no configuration: no such file, or one that can't be opened for
// reading and writing; names the current directory.
std::string MissingConfigReport();
// Why the record could not be read: as a rule, a file shorter than a record.
std::string ShortConfigReport();

// Creates "korvanex.cfg" anew and writes the whole record.
void WriteConfigFile(const ConfigRecord& record, bool deferred = false,
                     const dos::Site& where = dos::Site::current());

}  // namespace shared
