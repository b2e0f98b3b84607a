// KORVACFG: edits korvanex.cfg of the current directory in a full-screen form.
#include "configurator/config_program.h"
#include "console/console.h"
#include "platform/dos.h"

int main() {
  dos::SetProgramName("korvacfg");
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
