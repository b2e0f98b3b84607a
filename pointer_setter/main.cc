// Pinmark: sets KORVANEX's scan pointer to the newest message of the message base.
#include "console/console.h"
#include "platform/run_lock.h"
#include "pointer_setter/set_scan_pointer.h"

int main() {
  pointer_setter::PointerRun run;
  con::Start();
  dos::StartGuardedWork("Pinmark");
  pointer_setter::SetScanPointer(run);
  con::Finish();
  return 0;
}
