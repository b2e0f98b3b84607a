#include "program_frame/config_stop.h"

#include "console/console.h"
#include "platform/commit/intent_record.h"
#include "platform/names/dos_names.h"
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

void StartWorkOnConfiguration(std::string_view programName) {
  if (!shared::ConfigFileUsable() && !dos::ResolveDosName(dos::kIntentRecordName).Exists) return;
  dos::StartGuardedWork(programName);
}

namespace {

// The DOS program's lines through `writeLine`, then the stop with its one line on
// standard error.
shared::ConfigRecord TakeConfigOrStop(shared::ConfigReadResult result,
                                      const shared::ConfigRecord& record,
                                      void (*writeLine)(std::string_view line)) {
  switch (result) {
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

void NoLine(std::string_view) {}

}  // namespace

shared::ConfigRecord ReadConfigForReadingOrStop() {
  shared::ConfigRecord record;
  const shared::ConfigReadResult result = shared::ReadConfigFileForReading(record);
  return TakeConfigOrStop(result, record, &NoLine);
}

shared::ConfigRecord ReadConfigAsTheRunsDoOrStop() {
  shared::ConfigRecord record;
  const shared::ConfigReadResult result = shared::ReadConfigFile(record);
  return TakeConfigOrStop(result, record, &NoLine);
}

shared::ConfigRecord LoadConfigOrStop() {
  shared::ConfigRecord read;
  const shared::ConfigReadResult result = shared::ReadConfigFile(read);
  const shared::ConfigRecord record = TakeConfigOrStop(result, read, &ConsoleLine);
  shared::RemoveOrphansInConfiguredFolders(record);
  return record;
}

}  // namespace frame
