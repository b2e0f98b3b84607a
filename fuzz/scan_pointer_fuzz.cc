// korvan.num of any length, or its absence with any MSGINFO.BBS, loaded as KORVANEX loads
// the scan pointer; the pointer written back loads as it was written.
#include "fuzz/fuzz_support.h"
#include "reporter/scan_pointer.h"
#include "shared/coding.h"

namespace {

using reporter::RunState;

constexpr size_t kMessageInfoSize = 406;

void CheckLoaded(const RunState& state, bool present, std::span<const uint8_t> file) {
  uint16_t expected = 0;
  if (present) {
    expected = shared::Read16(file, 0);
  } else {
    const uint16_t low = shared::Read16(file, 0);
    expected = low > 0 ? static_cast<uint16_t>(low - 1) : uint16_t{0};
  }
  fuzz::Check(state.ScanPointer == expected,
              present ? "the pointer is the first two bytes of korvan.num"
                      : "a first run starts one below the lowest message");
}

// The pointer written (pending, as the area loop leaves it) is what the next load reads.
void CheckReloaded(RunState& state, uint16_t saved) {
  reporter::SaveScanPointer(state, saved);
  state.ScanPointer = static_cast<uint16_t>(saved + 1);
  reporter::LoadScanPointer(state);
  fuzz::Check(state.ScanPointer == saved, "the saved pointer loads as it was saved");
}

}  // namespace

// Input: a flag byte (bit 0: korvan.num is there; otherwise MSGINFO.BBS is), a pointer
// to save, then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputScope scope;
  fuzz::InputReader input(data, size);
  const bool present = (input.Byte() & 1) != 0;
  const uint16_t saved = input.Word();
  const std::span<const uint8_t> file = input.Rest();
  fuzz::WriteScratchFile(present ? "korvan.num" : "MSGINFO.BBS", file);

  RunState state;
  state.Config.MessageBasePath.Assign(".");
  std::optional<int> stop = fuzz::StopOf([&] { reporter::LoadScanPointer(state); });
  const size_t needed = present ? 2 : kMessageInfoSize;
  fuzz::Check(stop.has_value() == (file.size() < needed),
              "only a file too short for its record stops");
  if (stop) {
    fuzz::Check(*stop == 100, "a short file is a read beyond its end");
    return 0;
  }
  CheckLoaded(state, present, file);
  fuzz::Check(!fuzz::StopOf([&] { CheckReloaded(state, saved); }),
              "saving and loading do not stop");
  return 0;
}
