// Reading and writing korvanex.cfg in the current directory.
#include <array>

#include "console/console.h"
#include "shared/config_record.h"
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
  // The read is tested here: any failure (a file of fewer than 276 bytes, as a rule)
  // means the record can't be had.
  if (dos::TryReadExact(file, bytes) != 0) {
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
