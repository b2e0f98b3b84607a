#include "exporter/quiet_state.h"

namespace exporter {

// To become: dos::HoldRunLock("korvastat"); then, when dos::InspectIntentRecord() is
// not IntentState::None, the line and the exit code above.
void WaitForQuietState() {}

}  // namespace exporter
