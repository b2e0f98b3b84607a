// What korvastat keeps between packet runs, in korvastat.last in the working folder: the
// first serial that no packet has used yet, so that a run numbers its messages from
// there on without waiting for the clock, and which packet it last put in place for
// which tallies, so that a second run over the same tallies posts nothing.
//
//   offset  bytes  field
//        0      4  NextSerial      the first serial not used (32-bit little-endian)
//        4      4  PacketNumber    the last packet put in place, named "%08x.pkt"
//        8      4  TalliesCrc      CRC-32C of the tallies that packet posted
//       12      1  HasPacket       1 when the two fields before it are set
//       13      3  0
//
// It is written as the suite replaces a file (complete and flushed before it takes the
// name, its folder flushed after), and before the packet it tells of is put in place.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "exporter/export/export_state.h"

namespace exporter {

constexpr const char* kPacketStateName = "korvastat.last";
constexpr size_t kPacketStateSize = 16;

struct PacketState {
  bool Kept = false;  // read from the file; false: no file, or one too short
  uint32_t NextSerial = 0;
  bool HasPacket = false;
  uint32_t PacketNumber = 0;
  uint32_t TalliesCrc = 0;
};

// A file shorter than the record is no record; a longer one is read from its start.
PacketState DecodePacketState(std::span<const uint8_t> bytes);
std::array<uint8_t, kPacketStateSize> EncodePacketState(const PacketState& state);

// The kept state; not Kept when there is no file.
PacketState ReadPacketState();
void WritePacketState(const PacketState& state);

// The check value of the tallies as korvastat read them: every area's number, name,
// period and posters' records, and the report period's start. A run of KORVANEX that
// counted something changes it.
uint32_t TalliesCrcOf(const BoardTallies& board);

// The first serial of a run whose clock gives `clockSerial`: that one, unless the kept
// state's next serial is later (counted modulo 2^32), as it is for a clock set back or
// for runs closer together than their messages' serials.
uint32_t FirstFreeSerial(uint32_t clockSerial, const PacketState& state);

}  // namespace exporter
