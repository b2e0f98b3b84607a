// The intent record korvan.int of any bytes: the decoder refuses what is not exactly a
// whole record, and what it accepts encodes back to the same bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/commit/intent_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::optional<dos::IntentRecord> record = dos::DecodeIntentRecord(bytes);
  if (!record) return 0;
  const std::vector<uint8_t> again = dos::EncodeIntentRecord(*record);
  fuzz::Check(std::vector<uint8_t>(bytes.begin(), bytes.end()) == again,
              "an accepted record encodes back to its own bytes");
  for (const dos::IntentEntry& entry : record->Entries) {
    fuzz::Check(!entry.TempPath.empty() && !entry.TargetPath.empty(), "no entry names nothing");
  }
  return 0;
}
