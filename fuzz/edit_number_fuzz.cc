// EditNumber driven by any key bytes through the in-memory console: the value returned
// is always within its bounds, or 0 for an entry below the minimum.
#include <algorithm>

#include "configurator/field_editors.h"
#include "console/console.h"
#include "fuzz/fuzz_support.h"

namespace {

bool IsExitCode(uint8_t code) {
  return code == cfg::kNextField || code == cfg::kPreviousField || code == cfg::kFirstField ||
         code == cfg::kLastField || code == cfg::kAcceptForm || code == cfg::kInputEnded;
}

}  // namespace

// Input: Min and Max (words, taken modulo 32768, the smaller one as Min), the starting
// value (a word: 0 when odd, else Min + half of it modulo the range), the column, then
// the key bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  const int first = input.Word() % 32768, second = input.Word() % 32768;
  const int min = std::min(first, second), max = std::max(first, second);
  const uint16_t start = input.Word();
  const auto value =
      static_cast<int16_t>((start & 1) != 0 ? 0 : min + (start >> 1) % (max - min + 1));
  const int column = input.Byte() % con::kColumns + 1;
  const std::string keys = fuzz::InputReader::Text(input.Rest());

  fuzz::InputScope scope(keys);
  con::GotoXY(column, 12);
  uint8_t exitCode = 200;
  const int16_t result = cfg::EditNumber("", value, min, max, exitCode);
  fuzz::Check(IsExitCode(exitCode), "the field is left with one of the editors' exit codes");
  if (exitCode == cfg::kInputEnded) {
    fuzz::Check(result == value, "the end of the input keeps the starting value");
    return 0;
  }
  fuzz::Check(result == 0 || (result >= min && result <= max),
              "the value is within its bounds, or 0 when it was below the minimum");
  return 0;
}
