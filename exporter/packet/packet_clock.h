// When a packet is written, and the serial numbers of its messages' MSGIDs.
//
// A serial is the time in twentieths of a second since 1970 (UTC), modulo 2^32, so it
// comes round again after about 6.8 years. A run numbers its messages, one each, from the
// serial of its start on or from the first serial that the kept state says no earlier
// run used, whichever is later (packet_state.h), and keeps the next free one before its
// packet is put in place: a later run starts beyond it without waiting for the clock,
// and a clock set back repeats none. Runs in the same working folder take turns through
// an advisory lock of that folder, so two at once never share serials.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host_clock.h"

namespace exporter {

constexpr int64_t kMillisecondsPerSerial = 50;

struct PacketClock {
  dos::DateTime Local;           // the local date and time
  int64_t UnixMilliseconds = 0;  // the same moment since 1970, UTC
  int32_t UtcOffsetMinutes = 0;  // local time minus UTC
};

PacketClock ReadPacketClock();

// The first serial of a run that starts at `clock`.
uint32_t FirstSerial(const PacketClock& clock);
// "hhmm" of the offset from UTC, with "-" in front west of it: "0100", "-0500".
std::string UtcOffsetText(int32_t minutes);

// Waits for the other runs of the working folder that number messages, then holds the
// lock until the program ends.
void HoldSerialLock();
}  // namespace exporter
