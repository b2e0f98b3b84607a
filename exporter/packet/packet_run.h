// --packet: the period's reports posted into their echo areas as one Fidonet packet in
// the tosser's inbound folder.
#pragma once

#include <string>

#include "exporter/export/export_state.h"

namespace exporter {

// Checks every input first (the tags file against the area list, the addresses, the
// folder) and stops with nothing written when one is wrong; then waits until the clock
// has passed its messages' serials and puts the packet in place under a new name.
// Returns what was written for the closing line ("packet in/5f3a21c0.pkt written, 13
// messages posted"), or nothing when there was nothing to post.
std::string WritePacket(const ExportState& state);

}  // namespace exporter
