#include "exporter/quiet_state.h"

#include <string>

#include "platform/dos_errors.h"
#include "platform/intent_record.h"
#include "platform/run_lock.h"

namespace exporter {

void WaitForQuietState() {
  dos::HoldRunLockForReading("korvastat");
  if (dos::InspectIntentRecord() != dos::IntentState::None) {
    dos::WriteNoticeLine(std::string(kInterruptedRunLine));
    dos::Exit(kInterruptedRunExitCode);
  }
}

}  // namespace exporter
