// Pinmark: sets KORVANEX's scan pointer to the newest message of the message base.
#include "console/console.h"
#include "history/settle.h"
#include "platform/stop/dos_errors.h"
#include "pointer_setter/identity.h"
#include "pointer_setter/set_scan_pointer.h"
#include "program_frame/config_stop.h"
#include "program_frame/standard_arguments.h"

int main(int argc, char** argv) {
  dos::SetProgramName("pinmark");
  frame::HandleStandardArguments(argc, argv, pointer_setter::kPinmarkProgram);
  pointer_setter::PointerRun run;
  history::JoinCommits(nullptr);
  con::Start();
  frame::StartWorkOnConfiguration("Pinmark");
  pointer_setter::SetScanPointer(run);
  con::Finish();
  return 0;
}
