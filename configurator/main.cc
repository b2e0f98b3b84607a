// KORVACFG: edits korvanex.cfg of the current directory in a full-screen form.
#include "configurator/config_print.h"
#include "configurator/config_program.h"
#include "configurator/identity.h"
#include "configurator/terminal_check.h"
#include "console/console.h"
#include "history/settle.h"
#include "platform/stop/dos_errors.h"
#include "program_frame/standard_arguments.h"

int main(int argc, char** argv) {
  dos::SetProgramName("korvacfg");
  frame::HandleStandardArguments(argc, argv, cfg::kKorvacfgProgram);
  cfg::AnswerPrint(argc, argv);
  if (con::OnTerminalWithoutCursorControl()) return cfg::RefuseTerminalWithoutCursorControl();
  history::JoinCommits(nullptr);
  con::Start();
  cfg::ConfigProgram program;
  cfg::StartScreen(program);
  if (cfg::LoadOrCreateConfig(program)) {
    cfg::PrepareForm(program);
    if (cfg::RunForm(program) == cfg::FormEnd::Quit) return cfg::EndProgram();
    cfg::SaveIfChanged(program);
  }
  cfg::ShowClosingWindow(program);
  return cfg::EndProgram();
}
