// korvastat.last of any bytes, read as korvastat --packet reads it: a file shorter than
// the record is no record, a longer one is read from its start, and a record read and
// written again reads back the same.
#include "exporter/packet/packet_state.h"
#include "fuzz/fuzz_support.h"

namespace {

using exporter::PacketState;

bool Same(const PacketState& a, const PacketState& b) {
  return a.Kept == b.Kept && a.NextSerial == b.NextSerial && a.HasPacket == b.HasPacket &&
         a.PacketNumber == b.PacketNumber && a.TalliesCrc == b.TalliesCrc;
}

}  // namespace

// Input: the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputScope scope;
  fuzz::InputReader input(data, size);
  const std::span<const uint8_t> file = input.Rest();
  fuzz::WriteScratchFile(exporter::kPacketStateName, file);
  PacketState read;
  fuzz::Check(!fuzz::StopOf([&] { read = exporter::ReadPacketState(); }),
              "any content of the file reads without a stop");
  fuzz::Check(read.Kept == (file.size() >= exporter::kPacketStateSize),
              "a record is there exactly when the file holds its 16 bytes");
  if (!read.Kept) return 0;
  fuzz::Check(Same(exporter::DecodePacketState(exporter::EncodePacketState(read)), read),
              "a record encoded again decodes to itself");
  PacketState again;
  fuzz::Check(!fuzz::StopOf([&] {
    exporter::WritePacketState(read);
    again = exporter::ReadPacketState();
  }),
              "the record is written and read back without a stop");
  fuzz::Check(Same(again, read), "the record written reads back as it was");
  return 0;
}
