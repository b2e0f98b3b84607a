// Any byte stream through the key decoder, whole and split into reads at points taken
// from the input: both give the same keys, and every key is one the editors know.
#include <algorithm>
#include <deque>
#include <set>

#include "console/console.h"
#include "console/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

std::deque<int> DecodeWhole(std::string_view stream) {
  con::KeyDecoder decoder;
  decoder.Feed(stream);
  decoder.Decode(true);
  return decoder.Keys;
}

// Reads of the given sizes (0 is a read that brought nothing), each decoded as far as
// it goes; the rest of the stream one byte a read; then the end of the input.
std::deque<int> DecodeSplit(std::string_view stream, std::span<const uint8_t> readSizes) {
  con::KeyDecoder decoder;
  size_t next = 0;
  for (uint8_t readSize : readSizes) {
    const size_t length = std::min<size_t>(readSize, stream.size() - next);
    decoder.Feed(stream.substr(next, length));
    next += length;
    decoder.Decode(false);
  }
  for (; next < stream.size(); ++next) {
    decoder.Feed(stream.substr(next, 1));
    decoder.Decode(false);
  }
  decoder.Decode(true);
  return decoder.Keys;
}

// A byte 1 to 255, or 0 followed by the scan code of a key the editors act on.
void CheckKeys(const std::deque<int>& keys) {
  static const std::set<int> kScans = {con::kScanF10,  con::kScanHome, con::kScanUp,
                                       con::kScanPgUp, con::kScanLeft, con::kScanRight,
                                       con::kScanEnd,  con::kScanDown, con::kScanPgDn,
                                       con::kScanIns,  con::kScanDel};
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] == 0) {
      fuzz::Check(k + 1 < keys.size() && kScans.count(keys[k + 1]) == 1,
                  "an extended key is 0 and a known scan code");
      ++k;
      continue;
    }
    fuzz::Check(keys[k] >= 1 && keys[k] <= 255, "an ordinary key is a byte 1 to 255");
    fuzz::Check(keys[k] != 10, "a line feed never arrives as a key of its own");
  }
}

}  // namespace

// Input: a count byte n (its low 4 bits), n read sizes, then the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  const size_t readCount = input.Byte() & 0x0F;
  std::vector<uint8_t> readSizes;
  for (size_t k = 0; k < readCount; ++k) readSizes.push_back(input.Byte());
  const std::string stream = fuzz::InputReader::Text(input.Rest());

  const std::deque<int> whole = DecodeWhole(stream);
  CheckKeys(whole);
  fuzz::Check(whole.size() <= stream.size(), "no byte gives more than one key code");
  fuzz::Check(DecodeSplit(stream, readSizes) == whole,
              "the keys do not depend on how the bytes were split into reads");
  return 0;
}
