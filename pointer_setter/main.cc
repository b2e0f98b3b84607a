// Pinmark: sets KORVANEX's scan pointer to the newest message of the message base.
#include "console/console.h"
#include "platform/dos.h"
#include "pointer_setter/set_scan_pointer.h"

int main() {
  dos::SetProgramName("pinmark");
  pointer_setter::PointerRun run;
  con::Start();
  pointer_setter::SetScanPointer(run);
  con::Finish();
  return 0;
}
