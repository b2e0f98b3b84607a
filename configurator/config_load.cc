// KORVACFG's start: the start screen, reading korvanex.cfg or creating it anew, and the
// edit copies of the form.
#include "configurator/config_program.h"
#include "configurator/config_windows.h"
#include "console/console.h"
#include "platform/files/file_presence.h"
#include "platform/run/run_lock.h"
#include "program_frame/status_header.h"
#include "shared/calendar.h"
#include "shared/config_file.h"
#include "shared/configured_folders.h"
#include "shared/file_probe.h"

namespace cfg {
namespace {

constexpr std::string_view kProgramName = "KORVACFG";

// Creates korvanex.cfg with the values of a new file and returns them.
shared::ConfigRecord CreateNewFile() {
  shared::ConfigRecord record = shared::NewConfigRecord(shared::TodayDayNumber());
  shared::WriteConfigFile(record);
  return record;
}

// The run lock is held while the file is read or written, never while a question waits
// for the operator.
char AskWithoutLock(CreateReason reason) {
  dos::ReleaseRunLock();
  char answer = AskCreateFile(reason);
  if (answer == 'y') dos::StartGuardedWork(kProgramName);
  return answer;
}

}  // namespace

void StartScreen(ConfigProgram& program) {
  program.StartAttr = con::TextAttr();
  con::SetTextAttr(static_cast<uint8_t>((program.StartAttr & 0x0F) | 0x20));
  con::FillScreen(0xB0, 0x0A);
  frame::DrawStatusHeader();
  program.FieldCount = kFieldCount;
  program.Changed = false;
  program.CreateAnswer = 'n';
  program.SaveAnswer = 'n';
  program.Farewell = " Have a good 'un ";
}

bool LoadOrCreateConfig(ConfigProgram& program) {
  dos::StartGuardedWork(kProgramName);
  // Offered anew only when there is no file (or a read-only one, whose create then stops
  // with 5); a file that can't be opened for another reason stops the program untouched.
  if (!dos::FileIsPresent("Korvanex.cfg")) {
    program.CreateAnswer = AskWithoutLock(CreateReason::Missing);
    if (program.CreateAnswer != 'y') return false;
    CreateNewFile();  // and read back below
  }
  if (!shared::ReadConfigRecord(program.Record)) {
    program.CreateAnswer = AskWithoutLock(CreateReason::Unreadable);
    if (program.CreateAnswer != 'y') return false;
    program.Record = CreateNewFile();
  }
  shared::RemoveOrphansInConfiguredFolders(program.Record);
  dos::ReleaseRunLock();
  return true;
}

void PrepareForm(ConfigProgram& program) {
  shared::ConfigRecord& record = program.Record;
  shared::StampVersion(record);
  FormFields& edit = program.Edit;
  edit.OperatorName = record.OperatorName.Text();
  edit.BoardName = record.BoardName.Text();
  edit.CityAndState = record.CityAndState.Text();
  edit.NetAddress = record.NetAddress.Text();
  shared::CalendarDate start = shared::DayNumberToDate(record.ReportStart);
  edit.Month = static_cast<int16_t>(start.Month);
  edit.Day = static_cast<int16_t>(start.Day);
  edit.Year = static_cast<int16_t>(start.Year);
  edit.MessageBasePath = record.MessageBasePath.Text();
  edit.DataPath = record.DataPath.Text();
  edit.AreaListPath = record.AreaListPath.Text();
  edit.AreaReportPath = record.AreaReportPath.Text();
  edit.SummaryPath = record.SummaryPath.Text();
  program.Original = edit;
}

}  // namespace cfg
