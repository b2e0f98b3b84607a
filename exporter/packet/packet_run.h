// --packet: the period's reports posted into their echo areas as one Fidonet packet in
// the tosser's inbound folder.
#pragma once

#include "exporter/export/export_state.h"

namespace exporter {

// Checks every input first (the tags file against the area list, the addresses, the
// folder) and stops with nothing written when one is wrong; then waits until the clock
// has passed its messages' serials and puts the packet in place under a new name.
void WritePacket(const ExportState& state);

}  // namespace exporter
