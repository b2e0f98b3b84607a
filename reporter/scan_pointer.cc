#include "reporter/scan_pointer.h"

#include <array>

#include "platform/files/dos_files.h"
#include "platform/files/file_presence.h"
#include "platform/files/replacements.h"
#include "shared/coding.h"
#include "shared/hudson.h"
#include "shared/scan_pointer_file.h"

namespace reporter {

namespace {

// Written deferred like every file of the area work: in place only when the run ends well.
void WriteScanPointerFile(uint16_t pointer) {
  dos::File file = dos::Create(shared::kScanPointerFileName);
  dos::Write(file, shared::EncodeScanPointer(pointer));
  dos::CloseDeferred(file);
}

}  // namespace

// Seeded only when korvan.num is not there (or read-only, so that its create stops with
// 5); a korvan.num that can't be opened for any other reason is the error stop, since a
// seed would count the whole base again.
void LoadScanPointer(RunState& state) {
  if (!dos::FileIsPresent(shared::kScanPointerFileName)) {
    SeedScanPointer(state);
    return;
  }
  dos::File file = dos::OpenReadWrite(shared::kScanPointerFileName);
  std::array<uint8_t, shared::kScanPointerSize> bytes{};
  dos::ReadExact(file, bytes,
                 "run pinmark to set it to the newest message, or remove it to count the "
                 "whole base again");
  dos::Close(file);
  state.ScanPointer = shared::DecodeScanPointer(bytes);
}

void SeedScanPointer(RunState& state) {
  const shared::MessageInfo info = shared::ReadMessageInfo(state.Config.MessageBasePath.Text());
  state.ScanPointer =
      info.LowMessage > 0 ? static_cast<uint16_t>(info.LowMessage - 1) : uint16_t{0};
  WriteScanPointerFile(state.ScanPointer);
}

void SaveScanPointer(RunState& state, uint16_t messageNumber) {
  state.ScanPointer = messageNumber;
  WriteScanPointerFile(state.ScanPointer);
}

}  // namespace reporter
