#include "reporter/message_text.h"

#include <algorithm>
#include <array>
#include <span>

#include "shared/configured_folders.h"

namespace reporter {
namespace {

// Pieces of 64 KB of MSGTXT.BBS held at a time: 1.5 MB.
constexpr size_t kPieceBudget = 24;

// `out.size()` bytes from `offset` on, from the mapping where it holds them.
void CopyOut(MessageText& text, int64_t offset, std::span<uint8_t> out, const dos::Site& where) {
  const auto end = static_cast<uint64_t>(offset) + out.size();
  if (text.Map.Empty() || end > text.Map.Length()) {
    dos::Seek(text.File, offset, where);
    dos::ReadExact(text.File, out, where);
    return;
  }
  const std::span<const uint8_t> bytes = text.Map.Bytes(static_cast<size_t>(offset), out.size());
  std::copy(bytes.begin(), bytes.end(), out.begin());
}

int64_t BlockOffset(uint32_t blockNumber) {
  return static_cast<int64_t>(blockNumber) * static_cast<int64_t>(shared::kTextBlockSize);
}

}  // namespace

MessageText OpenMessageText(std::string_view messageBasePath, const dos::Site& where) {
  MessageText text;
  text.File =
      dos::OpenReadOnly(shared::FileInDirectory(messageBasePath, "\\MSGTXT.BBS"), where);
  text.Map = dos::MappedFile::Map(text.File, kPieceBudget);
  return text;
}

shared::TextBlock ReadTextBlock(MessageText& text, uint32_t blockNumber, const dos::Site& where) {
  std::array<uint8_t, shared::kTextBlockSize> bytes;
  CopyOut(text, BlockOffset(blockNumber), bytes, where);
  return shared::DecodeTextBlock(bytes);
}

void ReadTextBlockPair(MessageText& text, uint32_t firstBlockNumber, shared::TextBlock& first,
                       shared::TextBlock& second, const dos::Site& where) {
  std::array<uint8_t, 2 * shared::kTextBlockSize> bytes;
  CopyOut(text, BlockOffset(firstBlockNumber), bytes, where);
  const std::span<const uint8_t> all(bytes);
  first = shared::DecodeTextBlock(all.first<shared::kTextBlockSize>());
  second = shared::DecodeTextBlock(all.last<shared::kTextBlockSize>());
}

void CloseMessageText(MessageText& text, const dos::Site& where) {
  text.Map = dos::MappedFile();
  dos::Close(text.File, where);
}

}  // namespace reporter
