// KORVANEX: counts the new messages of every area per author and writes the reports.
#include "console/console.h"
#include "history/settle.h"
#include "platform/stop/dos_errors.h"
#include "program_frame/config_stop.h"
#include "program_frame/standard_arguments.h"
#include "program_frame/warnings.h"
#include "reporter/area_loop.h"
#include "reporter/identity.h"
#include "reporter/run_driver.h"
#include "reporter/setup_check.h"

int main(int argc, char** argv) {
  dos::SetProgramName("korvanex");
  // Standard arguments and --check are dealt with before the console starts and before there is
  // any run state.
  frame::HandleStandardArguments(argc, argv, reporter::kKorvanexProgram);
  reporter::AnswerCheck(argc, argv);
  con::Start();
  dos::InstallOutOfMemoryStop();
  reporter::RunState state;
  reporter::InitialiseRun(state);
  // Passes a plain pointer taken from state.History, so this follows InitialiseRun; state is local
  // to main and outlives every step below.
  history::JoinCommits(state.History.get());
  reporter::ExamineSwitches(state, reporter::ArgumentsOf(argc, argv));
  frame::StartWorkOnConfiguration("KORVANEX");
  reporter::ShowStartupScreen();
  reporter::LoadConfiguration(state);
  reporter::ShowVersionLine(state);
  reporter::ProcessAreas(state);
  reporter::ShowFarewell(state);
  reporter::WriteClosingLine(state);
  con::Finish();
  // Warnings are written only after con::Finish, once the areas, the farewell and the closing line
  // are done.
  frame::WriteWarnings();
  return 0;
}
