#include "shared/config_file.h"

#include <sys/stat.h>

#include <array>
#include <string>

#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/names/dos_names.h"
#include "platform/stop/error_report.h"
#include "shared/config_record.h"
#include "shared/file_probe.h"

namespace shared {
namespace {

constexpr std::string_view kConfigFileName = "korvanex.cfg";

std::string ConfigPlace() {
  return "korvanex.cfg in " + dos::CurrentFolderText() + " (the current directory)";
}

}  // namespace

// Why the probe found no configuration: no such file, or one that can't be opened for
// reading and writing.
std::string MissingConfigReport() {
  const dos::ResolvedName name = dos::ResolveDosName(kConfigFileName);
  if (!name.Exists) {
    return "KORVANEX.CFG not found: there is no " + ConfigPlace() +
           " -- start the program in the folder that holds it, or make one with korvacfg";
  }
  dos::File file;
  const int error = dos::TryOpenReadWrite(kConfigFileName, file);
  dos::FileFault fault;
  fault.Operation = dos::HostOperation::OpenForWriting;
  fault.DosName = kConfigFileName;
  fault.HostPath = name.HostPath;
  return "KORVANEX.CFG not usable: " + ConfigPlace() +
         " is there but can't be opened for reading and writing: " +
         dos::FileErrorCause(error, fault);
}

// Why the record could not be read: the file is shorter than a record, as a rule.
std::string ShortConfigReport() {
  const dos::ResolvedName name = dos::ResolveDosName(kConfigFileName);
  struct stat info;
  std::string cause =
      "fewer than its " + std::to_string(kConfigRecordSize) + " bytes could be read";
  if (stat(name.HostPath.c_str(), &info) == 0 &&
      info.st_size < static_cast<off_t>(kConfigRecordSize)) {
    cause = "it is shorter than the " + std::to_string(kConfigRecordSize) +
            " bytes of a configuration record: it has " + std::to_string(info.st_size) +
            (info.st_size == 1 ? " byte" : " bytes");
  }
  return "configuration incorrect: " + ConfigPlace() + " can't be read: " + cause +
         " -- make it anew with korvacfg";
}

namespace {

bool ReadRecordFrom(dos::File& file, ConfigRecord& record) {
  std::array<uint8_t, kConfigRecordSize> bytes{};
  // The read is tested here: a file of fewer than 276 bytes holds no record. Any other
  // failure of the read says nothing about the file and is the error stop.
  int hostErrno = 0;
  if (int error = dos::TryReadExact(file, bytes, &hostErrno)) {
    if (error != dos::kReadPastEnd)
      dos::FileError(error, dos::FileFaultOf(dos::HostOperation::Read, file, hostErrno));
    dos::CloseQuietly(file);
    return false;
  }
  dos::Close(file);
  record = DecodeConfigRecord(bytes);
  return true;
}

}  // namespace

bool ReadConfigRecord(ConfigRecord& record) {
  dos::File file = dos::OpenReadWrite(kConfigFileName);
  return ReadRecordFrom(file, record);
}

ConfigReadResult ReadConfigFileForReading(ConfigRecord& record) {
  if (!dos::ResolveDosName(kConfigFileName).Exists) return ConfigReadResult::Missing;
  dos::File file = dos::OpenReadOnly(kConfigFileName);
  return ReadRecordFrom(file, record) ? ConfigReadResult::Ok : ConfigReadResult::TooShort;
}

bool ConfigFileUsable() { return FileExists(kConfigFileName); }

ConfigReadResult ReadConfigFile(ConfigRecord& record) {
  if (!ConfigFileUsable()) return ConfigReadResult::Missing;
  return ReadConfigRecord(record) ? ConfigReadResult::Ok : ConfigReadResult::TooShort;
}

void WriteConfigFile(const ConfigRecord& record, bool deferred, const dos::Site& where) {
  std::array<uint8_t, kConfigRecordSize> bytes{};
  EncodeConfigRecord(record, bytes);
  dos::File file = dos::Create(kConfigFileName, where);
  dos::Write(file, bytes, where);
  if (deferred) {
    dos::CloseDeferred(file, where);
  } else {
    dos::Close(file, where);
  }
}

}  // namespace shared
