// The stop for input that no packet can be made of: a malformed address, a tags file line
// that does not parse, a board number not in the area list, a packet folder that is not
// there or not writable. Nothing is written before it.
#pragma once

#include <string_view>

namespace exporter {

constexpr int kPacketInputExitCode = 12;

// Writes "korvastat: " and `problem` on standard error and ends with kPacketInputExitCode.
[[noreturn]] void StopPacketInput(std::string_view problem);

}  // namespace exporter
