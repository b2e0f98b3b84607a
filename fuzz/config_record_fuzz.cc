// korvanex.cfg of any length, read as the four programs read it: the tested read, the
// stop with 10 for a short file, the decode, the version line and KORVACFG's form copy.
#include <algorithm>
#include <array>

#include "configurator/config_program.h"
#include "fuzz/fuzz_support.h"
#include "program_frame/config_stop.h"
#include "shared/config_record.h"

namespace {

using shared::kConfigRecordSize;

// Decoding then encoding gives back the 276 bytes read, whatever they hold.
void CheckRoundTrip(std::span<const uint8_t> file, const shared::ConfigRecord& record) {
  std::array<uint8_t, kConfigRecordSize> encoded{};
  shared::EncodeConfigRecord(record, encoded);
  fuzz::Check(std::equal(encoded.begin(), encoded.end(), file.begin()),
              "the record written back is the record read");
}

void CheckFormCopy(const shared::ConfigRecord& record) {
  cfg::ConfigProgram program;
  program.Record = record;
  cfg::PrepareForm(program);
  const cfg::FormFields& edit = program.Edit;
  for (const std::string* text : {&edit.OperatorName, &edit.BoardName, &edit.NetAddress,
                                  &edit.CityAndState, &edit.MessageBasePath, &edit.DataPath,
                                  &edit.AreaListPath, &edit.AreaReportPath, &edit.SummaryPath}) {
    fuzz::Check(text->size() <= 25, "a form text holds at most 25 characters");
  }
  fuzz::Check(edit == program.Original, "the form opens with the values read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputScope scope;
  std::span<const uint8_t> file(data, size);
  fuzz::WriteScratchFile("korvanex.cfg", file);
  const bool whole = size >= kConfigRecordSize;

  shared::ConfigRecord record;
  std::optional<int> stop = fuzz::StopOf([&] { record = frame::LoadConfigOrStop(); });
  fuzz::Check(stop.has_value() != whole, "only a file shorter than the record stops");
  if (stop) {
    fuzz::Check(*stop == 10, "a short file ends with errorlevel 10");
    return 0;
  }
  CheckRoundTrip(file, record);
  const std::string line = shared::VersionLine(record, ", ");
  fuzz::Check(line.size() <= 25 + 1 + 64 + 2 + 32, "the version line stays short");
  CheckFormCopy(record);
  return 0;
}
