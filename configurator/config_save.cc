// KORVACFG's end: the save question, writing the record, the closing window.
#include "configurator/config_program.h"
#include "configurator/config_windows.h"
#include "console/console.h"
#include "platform/run/run_lock.h"
#include "shared/calendar.h"
#include "shared/config_file.h"

namespace cfg {
namespace {

// The date of the form as a day number. An unchanged date keeps the number read: for a
// real date that is the same number, and a damaged one (0, say) is not made worse.
int32_t ReportStartOf(const ConfigProgram& program) {
  const FormFields& edit = program.Edit;
  const FormFields& start = program.Original;
  if (edit.Month == start.Month && edit.Day == start.Day && edit.Year == start.Year) {
    return program.Record.ReportStart;
  }
  return shared::DayNumber(static_cast<uint16_t>(edit.Year), static_cast<uint16_t>(edit.Month),
                           static_cast<uint16_t>(edit.Day));
}

// The edit copies go back into the record, the date as one day number.
void CopyFormIntoRecord(ConfigProgram& program) {
  shared::ConfigRecord& record = program.Record;
  const FormFields& edit = program.Edit;
  record.OperatorName.Assign(edit.OperatorName);
  record.BoardName.Assign(edit.BoardName);
  record.CityAndState.Assign(edit.CityAndState);
  record.NetAddress.Assign(edit.NetAddress);
  record.ReportStart = ReportStartOf(program);
  record.MessageBasePath.Assign(edit.MessageBasePath);
  record.DataPath.Assign(edit.DataPath);
  record.AreaListPath.Assign(edit.AreaListPath);
  record.AreaReportPath.Assign(edit.AreaReportPath);
  record.SummaryPath.Assign(edit.SummaryPath);
}

}  // namespace

void SaveIfChanged(ConfigProgram& program) {
  if (!program.Changed) return;
  con::OpenWindow(SaveWindow());
  con::PutMarkedText(15, 2, 0x2F, 0x2E, "Save New Data? ~Y~ / ~N~ ");
  program.SaveAnswer = ReadYesNo();
  con::CloseWindow();  // the question stays on screen
  if (program.SaveAnswer != 'y') return;
  CopyFormIntoRecord(program);
  // Written under the run lock, so that it never lands in the middle of another run.
  dos::StartGuardedWork("KORVACFG");
  shared::WriteConfigFile(program.Record);
  dos::ReleaseRunLock();
}

void ShowClosingWindow(ConfigProgram& program) {
  con::OpenWindow(ClosingWindow());
  con::PutMarkedText(5, 2, 0x4F, 0x4E, "Thank you for using a ~Oskel-Quillmar~ product ");
  con::CloseWindow();  // stays on screen
  con::ResetWindow();
  con::GotoXY(30, 20);
  con::Write(program.Farewell);
  con::GotoXY(1, 24);
  con::SetTextAttr(program.StartAttr);
}

int EndProgram() {
  con::Finish();
  return 0;
}

}  // namespace cfg
