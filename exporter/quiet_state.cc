#include "exporter/quiet_state.h"

#include <string>

#include "platform/commit/commit_recovery.h"
#include "platform/run/run_lock.h"
#include "platform/stop/dos_errors.h"

namespace exporter {

void WaitForQuietState() {
  dos::HoldRunLockForReading("korvastat");
  if (dos::InspectIntentRecord() != dos::IntentState::None) {
    dos::WriteNoticeLine(std::string(kInterruptedRunLine));
    dos::Exit(kInterruptedRunExitCode);
  }
}

}  // namespace exporter
