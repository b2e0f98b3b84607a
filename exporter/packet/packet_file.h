// The packet's file in the tosser's inbound folder: a new name of 8 hex digits and
// ".pkt", written as a temporary file beside it and renamed to that name only when
// complete, never over a file that is there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace exporter {

// The folder must exist, be a folder and be writable; otherwise the packet input stop
// names it.
void CheckPacketFolder(std::string_view folder);

// Writes `packet` into `folder` under the first free name from `firstName` on
// ("5f3a21c0.pkt", then "5f3a21c1.pkt", ...); returns the name. Once the temporary file
// is on the disk, content and entry, and right before it takes the name, `beforeRename`
// is given the name's number: what it keeps then holds whether or not the rename comes.
std::string PutPacket(std::string_view folder, std::string_view packet, uint32_t firstName,
                      const std::function<void(uint32_t)>& beforeRename = {});

// "5f3a21c0.pkt".
std::string PacketName(uint32_t number);

// Is a temporary file of the packet `number` in the folder (a run that made it ended
// before its rename)?
bool PacketTemporaryIsThere(std::string_view folder, uint32_t number);

}  // namespace exporter
