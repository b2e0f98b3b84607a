#include "reporter/origin_cache.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "reporter/message_base.h"
#include "reporter/origin_address.h"

namespace reporter {
namespace {

constexpr uint32_t kNotTaken = UINT32_MAX;
constexpr int64_t kBlock = static_cast<int64_t>(shared::kTextBlockSize);
// A window holds this much of the file, and the block before it.
constexpr int64_t kWindow = kOriginWindowBlocks * kBlock;

// Where a message's last block (and the one before it, with two blocks or more) lies:
// the bytes its origin address is taken from.
struct TextRange {
  int64_t Start = 0;
  int64_t Size = 0;  // 0: no text
};

TextRange RangeOf(const BaseHeader& header) {
  if (header.BlockCount == 0) return {};
  // Block numbers are words: a damaged header wraps past 65535.
  const auto last = static_cast<uint16_t>(header.FirstBlock + header.BlockCount - 1);
  if (header.BlockCount == 1) return {last * kBlock, kBlock};
  return {static_cast<uint16_t>(last - 1) * kBlock, 2 * kBlock};
}

// The window a message's range lies in, or -1 when it runs past the end of the file (or
// is not contiguous, a pair wrapped past block 65535).
int64_t WindowOf(const TextRange& range, int64_t fileSize) {
  if (range.Size == 0 || range.Start + range.Size > fileSize) return -1;
  const int64_t window = (range.Start + range.Size - 1) / kWindow;
  return range.Start >= window * kWindow - kBlock ? window : -1;
}

// A window with fewer candidates than this has each one's blocks read on their own: 16
// reads of two blocks copy 8 KiB, a read of the whole window 256 KiB.
constexpr uint32_t kFewestForAWholeRead = kOriginWindowBlocks / 64;

// The text of one block.
std::string_view BlockText(std::span<const uint8_t, shared::kTextBlockSize> block) {
  return std::string_view(reinterpret_cast<const char*>(block.data() + 1),
                          std::min<size_t>(block[0], shared::kTextBlockSize - 1));
}

// Takes the address of the message at `position` from the bytes of its range: its last
// block, or the one before it and the last.
void TakeFrom(OriginCache& cache, uint32_t position, std::span<const uint8_t> range) {
  const std::string_view previous = range.size() == 2 * shared::kTextBlockSize
                                        ? BlockText(range.first<shared::kTextBlockSize>())
                                        : std::string_view();
  const std::string_view last = BlockText(range.last<shared::kTextBlockSize>());
  // As OriginAddressFromBlocks, without a copy of the origin text or of the address.
  const std::optional<std::string_view> origin = OriginTextIn(previous, last, cache.OriginText);
  cache.At[position] = static_cast<uint32_t>(cache.Addresses.size());
  cache.Length[position] = static_cast<uint8_t>(
      origin ? AppendAddressCharacters(AddressPartOf(*origin), cache.Addresses, 25) : 0);
}

// Reads the blocks of the message at `position` on their own and takes its address.
void TakeAlone(MessageBase& base, uint32_t position, const TextRange& range) {
  std::array<uint8_t, 2 * kBlock> blocks;
  const std::span<uint8_t> bytes = std::span(blocks).first(static_cast<size_t>(range.Size));
  dos::Seek(base.TextFile.File, range.Start);
  dos::ReadExact(base.TextFile.File, bytes);
  ++base.Origins.MessageReads;
  TakeFrom(base.Origins, position, bytes);
}

// Takes the address of the message at `position` from the window in the buffer.
void TakeFromBuffer(MessageBase& base, uint32_t position) {
  OriginCache& cache = base.Origins;
  const TextRange range = RangeOf(base.Headers[position]);
  TakeFrom(cache, position,
           std::span<const uint8_t>(cache.Window.get() + (range.Start - cache.BufferStart),
                                    static_cast<size_t>(range.Size)));
}

// Whether a scan may still ask for the address at `position` while the current scan is
// at `current`: not when the scans of its board are over, nor when the current scan is
// the last of its board and has passed it.
bool MayBeAsked(const MessageBase& base, uint32_t position, uint32_t current) {
  const OriginCache& cache = base.Origins;
  if (!cache.ScansKnown) return true;
  const uint8_t board = base.Headers[position].Board;
  const uint16_t left = cache.ScansLeft[board];
  if (left == 0) return false;
  return left > 1 || board != base.Headers[current].Board || position > current;
}

// Before the buffer turns to another window: takes the addresses of the window in it
// that a scan may still ask for.
void KeepWhatMayBeAsked(MessageBase& base, uint32_t current) {
  OriginCache& cache = base.Origins;
  if (cache.InBuffer < 0) return;
  const auto window = static_cast<size_t>(cache.InBuffer);
  for (uint32_t k = cache.WindowFirst[window]; k < cache.WindowFirst[window + 1]; ++k) {
    const uint32_t position = cache.Candidates[k];
    if (cache.At[position] == kNotTaken && MayBeAsked(base, position, current))
      TakeFromBuffer(base, position);
  }
  cache.InBuffer = -1;
}

// Reads window `window` whole into the buffer.
void ReadWindow(MessageBase& base, size_t window) {
  OriginCache& cache = base.Origins;
  const int64_t start = std::max<int64_t>(static_cast<int64_t>(window) * kWindow - kBlock, 0);
  const int64_t stop = std::min(static_cast<int64_t>(window + 1) * kWindow, base.TextFile.Size);
  if (!cache.Window)
    cache.Window = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(kWindow + kBlock));
  dos::Seek(base.TextFile.File, start);
  dos::ReadExact(base.TextFile.File,
                 std::span<uint8_t>(cache.Window.get(), static_cast<size_t>(stop - start)));
  cache.WindowTaken[window] = true;
  cache.InBuffer = static_cast<int64_t>(window);
  cache.BufferStart = start;
  ++cache.WholeWindowReads;
}

// Takes the address at `position` (not taken yet) from its window, reading the window
// first when it is read whole, or the message's blocks alone in a sparse window.
void TakeCandidate(MessageBase& base, uint32_t position) {
  OriginCache& cache = base.Origins;
  const TextRange range = RangeOf(base.Headers[position]);
  const int64_t window = WindowOf(range, base.TextFile.Size);
  if (window < 0) return;
  const auto index = static_cast<size_t>(window);
  if (cache.WindowFirst[index + 1] - cache.WindowFirst[index] < kFewestForAWholeRead) {
    TakeAlone(base, position, range);
    return;
  }
  if (cache.InBuffer != window) {
    if (cache.WindowTaken[index]) return;  // not foreseen: read directly
    KeepWhatMayBeAsked(base, position);
    ReadWindow(base, index);
  }
  TakeFromBuffer(base, position);
}

}  // namespace

void PrepareOrigins(MessageBase& base) {
  OriginCache& cache = base.Origins;
  cache = OriginCache{};
  cache.Prepared = true;
  cache.At.assign(base.Headers.size(), kNotTaken);
  cache.Length.assign(base.Headers.size(), 0);
  const size_t windows = static_cast<size_t>((base.TextFile.Size + kWindow - 1) / kWindow);
  cache.WindowFirst.assign(windows + 1, 0);
  for (const BaseHeader& header : base.Headers) {
    const int64_t window = WindowOf(RangeOf(header), base.TextFile.Size);
    if (window >= 0) ++cache.WindowFirst[static_cast<size_t>(window) + 1];
  }
  for (size_t w = 1; w <= windows; ++w) cache.WindowFirst[w] += cache.WindowFirst[w - 1];
  cache.Candidates.resize(cache.WindowFirst[windows]);
  std::vector<uint32_t> next(cache.WindowFirst.begin(), cache.WindowFirst.end() - 1);
  for (uint32_t position = 0; position < base.Headers.size(); ++position) {
    const int64_t window = WindowOf(RangeOf(base.Headers[position]), base.TextFile.Size);
    if (window >= 0) cache.Candidates[next[static_cast<size_t>(window)]++] = position;
  }
  cache.WindowTaken.assign(windows, false);
}

void ExpectScans(OriginCache& cache, const std::array<uint16_t, 256>& scansLeft) {
  cache.ScansKnown = true;
  cache.ScansLeft = scansLeft;
}

void EndScan(OriginCache& cache, uint8_t board) {
  if (cache.ScansKnown && cache.ScansLeft[board] > 0) --cache.ScansLeft[board];
}

void TakeOriginAddressOf(MessageBase& base, uint32_t position, shared::PascalString<25>& address) {
  OriginCache& cache = base.Origins;
  const BaseHeader& header = base.Headers[position];
  if (cache.Prepared && cache.At[position] == kNotTaken) TakeCandidate(base, position);
  if (cache.Prepared && cache.At[position] != kNotTaken) {
    address.Assign(
        std::string_view(cache.Addresses).substr(cache.At[position], cache.Length[position]));
    return;
  }
  // Not a candidate (its blocks run past the end of the file), or not foreseen.
  ++cache.MessageReads;
  address.Assign(ExtractOriginAddress(base.TextFile, header.FirstBlock, header.BlockCount));
}

}  // namespace reporter
