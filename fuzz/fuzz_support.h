// What every fuzz target shares: the error stop handed back as the end of one input, a
// scratch folder in memory as the current directory, and the input cut into pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Thrown by the stop hook: RunTimeError or Exit was reached with this number.
struct Stopped {
  int Number = 0;
};

// One input's stay in the scratch folder, a fresh folder on /dev/shm (or under TMPDIR
// when there is none) made once per process and removed at exit. The constructor
// installs the stop hook, empties the folder and its pending replacements, makes it the
// current directory (korvanex.cfg and korvan.num live there) and starts the in-memory
// console with `keys` as its script; the destructor goes back to the directory libFuzzer
// started in, where it keeps its corpus.
class InputScope {
 public:
  explicit InputScope(std::string_view keys = {});
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;
  ~InputScope();
};

// Runs one step of the input. Nothing when it returns normally; the stop's number when
// the program would have ended there.
template <typename Step>
std::optional<int> StopOf(Step&& step) {
  try {
    step();
  } catch (const Stopped& stopped) {
    return stopped.Number;
  }
  return std::nullopt;
}

// The whole target for a decoder of outside bytes that needs no file: the input as one
// span, a stop taken as the ordinary end of the input. A crash or a sanitizer report is
// the finding.
template <typename Decode>
int RunDecoder(Decode&& decode, const uint8_t* data, size_t size) {
  InputScope scope;
  (void)StopOf([&] { (void)decode(std::span<const uint8_t>(data, size)); });
  return 0;
}

// A property that must hold: otherwise the input is reported (abort) with `what`, from
// the directory libFuzzer started in.
void Check(bool holds, std::string_view what);

// Writes a file of the scratch folder, replacing what is there.
void WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes);
void WriteScratchFile(std::string_view name, std::string_view text);
std::vector<uint8_t> ReadScratchFile(std::string_view name);

// The input taken apart front to back; past the end every piece is empty or zero.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : Bytes(data, size) {}
  uint8_t Byte();
  uint16_t Word();  // little-endian
  // A piece whose length comes first: one length byte (`wide` false) or a word.
  std::span<const uint8_t> Piece(bool wide);
  std::span<const uint8_t> Rest();
  static std::string Text(std::span<const uint8_t> bytes);

 private:
  std::span<const uint8_t> Bytes;
  size_t Next = 0;
};

}  // namespace fuzz
