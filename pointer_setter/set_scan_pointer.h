// Pinmark's one operation: the scan pointer in korvan.num set to the newest message.
#pragma once

#include <cstdint>

#include "shared/config_record.h"
#include "shared/hudson.h"

namespace pointer_setter {

// The state of one run, owned by main.
struct PointerRun {
  shared::ConfigRecord Config;
  shared::MessageInfo Info;
  uint16_t ScanPointer = 0;
};

// Loads korvanex.cfg (ending with 5 or 10 when it is missing or short), reads
// MessageBasePath + "\MSGINFO.BBS", shows its three counters and writes HighMessage
// into korvan.num. korvan.num is created only after MSGINFO.BBS has been read, and
// its old content stays until the new two bytes are complete, so no failure leaves it
// empty or half written.
void SetScanPointer(PointerRun& run);

}  // namespace pointer_setter
