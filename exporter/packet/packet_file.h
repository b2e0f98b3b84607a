// The packet's file in the tosser's inbound folder: a new name of 8 hex digits and
// ".pkt", written as a temporary file beside it and renamed to that name only when
// complete, never over a file that is there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exporter {

// The folder must exist, be a folder and be writable; otherwise the packet input stop
// names it.
void CheckPacketFolder(std::string_view folder);

// Writes `packet` into `folder` under the first free name from `firstName` on
// ("5f3a21c0.pkt", then "5f3a21c1.pkt", ...); returns the name.
std::string PutPacket(std::string_view folder, std::string_view packet, uint32_t firstName);

// "5f3a21c0.pkt".
std::string PacketName(uint32_t number);

}  // namespace exporter
