#include "reporter/run_driver.h"

#include "console/console.h"
#include "program_frame/config_stop.h"
#include "program_frame/standard_arguments.h"
#include "program_frame/status_header.h"
#include "program_frame/warnings.h"
#include "reporter/elapsed_time.h"
#include "reporter/identity.h"
#include "reporter/switches.h"
#include "reporter/tables.h"
#include "shared/calendar.h"
#include "shared/config_record.h"

namespace reporter {

std::vector<std::string_view> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
  return arguments;
}

void InitialiseRun(RunState& state) {
  state.SavedTextAttr = con::TextAttr();
  state.StartTime = shared::SecondsOfDay();
  state.NewPeriod = false;
  state.WriteReports = false;
  state.LocalPostersOnly = false;
  state.RunMessageTotal = 0;
  InitialiseTables(state);
}

void ExamineSwitches(RunState& state, std::span<const std::string_view> arguments) {
  if (ParseSwitches(state, arguments)) frame::EndWithUsageScreen(kKorvanexProgram);
}

void ShowStartupScreen() {
  con::SetTextAttr(kNormalAttr);
  con::ClrScr();
  frame::DrawStatusHeader();
  con::WriteLn();
  con::WriteLn("Quillmar's Little Hudson Messagebase Traffic Report");
}

void LoadConfiguration(RunState& state) {
  state.Config = frame::LoadConfigOrStop();
  state.ReportPeriodStart = state.Config.ReportStart;
  WarnOfPeriodAfterToday(state);
}

void WarnOfPeriodAfterToday(const RunState& state) {
  const int32_t today = shared::TodayDayNumber();
  if (state.ReportPeriodStart <= today) return;
  const std::string start = shared::DateText(state.ReportPeriodStart);
  const std::string now = shared::DateText(today);
  frame::Warn(state.NewPeriod
                  ? "the new report period starts today, " + now +
                        ", before the start of the period it ends, " + start +
                        " -- check the clock: it was ahead when that period began, or is behind now"
                  : "the report period starts on " + start + ", after today, " + now +
                        " -- check the clock, or set the report start with korvacfg");
}

void ShowVersionLine(const RunState& state) {
  con::SetTextAttr(kVersionAttr);
  con::WriteLn();
  con::WriteLn(shared::VersionLine(state.Config, ", "));
  con::WriteLn();
  con::SetTextAttr(kNormalAttr);
  con::WriteLn();
}

void ShowFarewell(RunState& state) {
  con::GotoXY(30, 4);
  state.EndTime = shared::SecondsOfDay();
  con::SetTextAttr(kClosingAttr);
  ShowElapsedTime(state.StartTime, state.EndTime);
  con::GotoXY(1, 22);
  con::WriteLn("Thank you for using a Oskel-Quillmar product.");
  con::SetTextAttr(state.SavedTextAttr);
}

namespace {

std::string Counted(int64_t count, std::string_view unit) {
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

}  // namespace

std::string ClosingLine(const RunState& state) {
  const RunOutcome& done = state.Outcome;
  return frame::VersionText(kKorvanexProgram) +
         " done: " + Counted(done.NewMessages, "new message") + " counted in " +
         Counted(done.AreasScanned, "area") + ", " + Counted(done.AreaReports, "area report") +
         " and SUMMARY.RPT written, scan pointer " + std::to_string(done.PointerFrom) + " to " +
         std::to_string(done.PointerTo) + ".";
}

void WriteClosingLine(const RunState& state) { con::WriteLogLine(ClosingLine(state)); }

}  // namespace reporter
