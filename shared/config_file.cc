// Reading and writing korvanex.cfg in the current directory.
#include <array>

#include "console/console.h"
#include "shared/config_record.h"
#include "shared/configured_folders.h"
#include "shared/file_probe.h"

namespace shared {
namespace {

constexpr std::string_view kConfigFileName = "korvanex.cfg";
constexpr int kMissingExitCode = 5;
constexpr int kTooShortExitCode = 10;

}  // namespace

bool ReadConfigRecord(ConfigRecord& record) {
  dos::File file = dos::OpenReadWrite(kConfigFileName);
  std::array<uint8_t, kConfigRecordSize> bytes{};
  // The read is tested here: a file of fewer than 276 bytes holds no record. Any other
  // failure of the read says nothing about the file and is the error stop.
  if (int error = dos::TryReadExact(file, bytes)) {
    if (error != dos::kReadPastEnd) dos::RunTimeError(error);
    dos::CloseQuietly(file);
    return false;
  }
  dos::Close(file);
  record = DecodeConfigRecord(bytes);
  return true;
}

ConfigReadResult ReadConfigFile(ConfigRecord& record) {
  if (!FileExists(kConfigFileName)) return ConfigReadResult::Missing;
  return ReadConfigRecord(record) ? ConfigReadResult::Ok : ConfigReadResult::TooShort;
}

ConfigRecord LoadConfigOrStop() {
  ConfigRecord record;
  switch (ReadConfigFile(record)) {
    case ConfigReadResult::Ok:
      RemoveOrphansInConfiguredFolders(record);
      return record;
    case ConfigReadResult::Missing:
      con::WriteLn();
      con::WriteLn("KORVANEX.CFG Not found, exiting errorlevel 5");
      dos::Exit(kMissingExitCode);
    case ConfigReadResult::TooShort:
      break;
  }
  con::WriteLn();
  con::WriteLn("Configuration Incorrect, exiting errorlevel 10");
  dos::Exit(kTooShortExitCode);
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
