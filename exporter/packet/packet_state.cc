/*
 * Reads and writes the record kept between runs, and derives the two values a run weighs against
 * it. WritePacket reads the state first, compares its TalliesCrc with TalliesCrcOf, numbers its
 * messages from FirstFreeSerial, and writes the new state while PutPacket runs. Encoder and
 * decoder share one set of offsets, so the layout changes in both together.
 */
#include "exporter/packet/packet_state.h"

#include <vector>

#include "platform/commit/content_crc.h"
#include "platform/files/dos_files.h"
#include "platform/files/file_presence.h"
#include "shared/coding.h"

namespace exporter {
namespace {

constexpr size_t kNextSerial = 0, kPacketNumber = 4, kTalliesCrc = 8, kHasPacket = 12,
                 kReserved = 13;
static_assert(kReserved + 3 == kPacketStateSize);

uint32_t ExtendCrc(uint32_t crc, std::span<const uint8_t> bytes) {
  return dos::ExtendContentCrc(crc, bytes);
}

uint32_t ExtendCrc32(uint32_t crc, uint32_t value) {
  std::array<uint8_t, 4> bytes{};
  shared::Write32(bytes, 0, value);
  return ExtendCrc(crc, bytes);
}

}  // namespace

// Short input gives the default state, so an empty or cut file counts as nothing kept. NextSerial
// is read even when no packet is named.
PacketState DecodePacketState(std::span<const uint8_t> bytes) {
  PacketState state;
  if (bytes.size() < kPacketStateSize) return state;
  state.Kept = true;
  state.NextSerial = shared::Read32(bytes, kNextSerial);
  state.HasPacket = bytes[kHasPacket] == 1;
  if (state.HasPacket) {
    state.PacketNumber = shared::Read32(bytes, kPacketNumber);
    state.TalliesCrc = shared::Read32(bytes, kTalliesCrc);
  }
  return state;
}

// Kept is not stored; decoding sets it from the length alone.
std::array<uint8_t, kPacketStateSize> EncodePacketState(const PacketState& state) {
  std::array<uint8_t, kPacketStateSize> bytes{};
  shared::Write32(bytes, kNextSerial, state.NextSerial);
  if (state.HasPacket) {
    shared::Write32(bytes, kPacketNumber, state.PacketNumber);
    shared::Write32(bytes, kTalliesCrc, state.TalliesCrc);
    bytes[kHasPacket] = 1;
  }
  return bytes;
}

PacketState ReadPacketState() {
  dos::File file;
  if (!dos::OpenIfPresent(kPacketStateName, file)) return {};
  const std::vector<uint8_t> bytes = dos::ReadWholeFile(file);
  dos::Close(file);
  return DecodePacketState(bytes);
}

void WritePacketState(const PacketState& state) {
  dos::File file = dos::Create(kPacketStateName);
  dos::Write(file, EncodePacketState(state));
  dos::Close(file);
}

uint32_t TalliesCrcOf(const BoardTallies& board) {
  uint32_t crc = ExtendCrc32(0, static_cast<uint32_t>(board.Config.ReportStart));
  std::array<uint8_t, shared::kPosterRecordSize> record{};
  for (const AreaTallies& area : board.Areas) {
    crc = ExtendCrc32(crc, area.BoardNumber);
    crc = ExtendCrc32(crc, static_cast<uint32_t>(area.PeriodStart));
    crc = ExtendCrc32(crc, area.HasTallyFile ? 1u : 0u);
    // The length goes in ahead of the name, as the count does ahead of the records, so where each
    // ends also counts.
    crc = ExtendCrc32(crc, static_cast<uint32_t>(area.Name.size()));
    crc = ExtendCrc(
        crc, std::span(reinterpret_cast<const uint8_t*>(area.Name.data()), area.Name.size()));
    crc = ExtendCrc32(crc, static_cast<uint32_t>(area.Records.size()));
    for (const shared::PosterRecord& poster : area.Records) {
      shared::EncodePosterRecord(poster, record);
      crc = ExtendCrc(crc, record);
    }
  }
  return crc;
}

uint32_t FirstFreeSerial(uint32_t clockSerial, const PacketState& state) {
  if (!state.Kept) return clockSerial;
  // The signed difference orders the two across the wrap: kept 3 less clock 0xFFFFFFF0 is 19, so 3
  // is later; the other way round gives -19. This holds while they are less than 2^31 apart.
  const auto ahead = static_cast<int32_t>(state.NextSerial - clockSerial);
  return ahead > 0 ? state.NextSerial : clockSerial;
}

}  // namespace exporter
