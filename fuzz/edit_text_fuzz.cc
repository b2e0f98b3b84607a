// EditText driven by any key bytes through the in-memory console: it always ends, with
// an exit code of its own and a text of at most MaxLen characters.
#include <string>

#include "configurator/field_editors.h"
#include "console/console.h"
#include "fuzz/fuzz_support.h"

namespace {

bool IsExitCode(uint8_t code) {
  return code == cfg::kNextField || code == cfg::kPreviousField || code == cfg::kFirstField ||
         code == cfg::kLastField || code == cfg::kAcceptForm || code == cfg::kQuitForm ||
         code == cfg::kInputEnded;
}

}  // namespace

// Input: MaxLen (1 to 255, from a byte), the starting value (a length byte first), the
// column of the field, then the key bytes as a terminal or a pipe sends them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  const int maxLen = input.Byte() % 255 + 1;
  const std::string value = fuzz::InputReader::Text(input.Piece(false));
  const int column = input.Byte() % con::kColumns + 1;
  const std::string keys = fuzz::InputReader::Text(input.Rest());

  fuzz::InputScope scope(keys);
  con::GotoXY(column, 10);
  uint8_t exitCode = 200;
  const std::string text = cfg::EditText(value, maxLen, exitCode);
  fuzz::Check(IsExitCode(exitCode), "the field is left with one of the editors' exit codes");
  fuzz::Check(static_cast<int>(text.size()) <= maxLen, "the text holds at most MaxLen characters");
  if (exitCode == cfg::kQuitForm || exitCode == cfg::kInputEnded) {
    fuzz::Check(text.empty(), "Esc and the end of the input give an empty text");
  }
  if (exitCode == cfg::kPreviousField || exitCode == cfg::kFirstField ||
      exitCode == cfg::kLastField || exitCode == cfg::kAcceptForm) {
    fuzz::Check(text.empty() || text.back() != ' ', "a field left by a key has no trailing blanks");
  }
  // A field too long for the rest of its row wraps onto the next rows, and a starting
  // value holding a backspace, line feed or carriage return (a damaged korvanex.cfg)
  // moves the cursor when it is written, as on DOS; keys can't type those three.
  const bool movesCursor = value.find_first_of("\b\n\r") != std::string::npos;
  if (column + maxLen <= con::kColumns && !movesCursor) {
    fuzz::Check(con::WhereY() == 10 && con::WhereX() >= column && con::WhereX() <= column + maxLen,
                "the cursor stays within a field that fits its row");
  }
  return 0;
}
