#include "program_frame/config_stop.h"

#include "console/console.h"
#include "platform/run/run_lock.h"
#include "platform/stop/dos_errors.h"
#include "shared/config_file.h"
#include "shared/configured_folders.h"

namespace frame {
namespace {

constexpr int kMissingExitCode = 5;
constexpr int kTooShortExitCode = 10;

void ConsoleLine(std::string_view line) { con::WriteLn(line); }

}  // namespace

shared::ConfigRecord ReadConfigOrStop(void (*writeLine)(std::string_view line)) {
  shared::ConfigRecord record;
  switch (shared::ReadConfigFile(record)) {
    case shared::ConfigReadResult::Ok:
      return record;
    case shared::ConfigReadResult::Missing:
      writeLine("");
      writeLine("KORVANEX.CFG Not found, exiting errorlevel 5");
      // A folder without korvanex.cfg is no working folder: no lock file is left there.
      dos::WithdrawRunLock();
      dos::Exit(kMissingExitCode, shared::MissingConfigReport());
    case shared::ConfigReadResult::TooShort:
      break;
  }
  writeLine("");
  writeLine("Configuration Incorrect, exiting errorlevel 10");
  dos::Exit(kTooShortExitCode, shared::ShortConfigReport());
}

shared::ConfigRecord LoadConfigOrStop() {
  const shared::ConfigRecord record = ReadConfigOrStop(&ConsoleLine);
  shared::RemoveOrphansInConfiguredFolders(record);
  return record;
}

}  // namespace frame
