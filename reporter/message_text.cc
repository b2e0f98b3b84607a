#include "reporter/message_text.h"

#include <array>
#include <span>

#include "shared/configured_folders.h"

namespace reporter {
namespace {

void ReadAt(MessageText& text, uint32_t blockNumber, std::span<uint8_t> out,
            const dos::Site& where) {
  dos::Seek(text.File,
            static_cast<int64_t>(blockNumber) * static_cast<int64_t>(shared::kTextBlockSize),
            where);
  dos::ReadExact(text.File, out, where);
}

}  // namespace

MessageText OpenMessageText(std::string_view messageBasePath, const dos::Site& where) {
  MessageText text;
  text.File = dos::OpenReadOnly(shared::FileInDirectory(messageBasePath, "\\MSGTXT.BBS"), where);
  // Read in windows of its own, or a message's blocks at a time: a read-ahead would fetch
  // text that is never looked at.
  dos::StopReadingAhead(text.File);
  text.Size = dos::FileSize(text.File, where);
  return text;
}

shared::TextBlock ReadTextBlock(MessageText& text, uint32_t blockNumber, const dos::Site& where) {
  std::array<uint8_t, shared::kTextBlockSize> bytes;
  ReadAt(text, blockNumber, bytes, where);
  return shared::DecodeTextBlock(bytes);
}

void ReadTextBlockPair(MessageText& text, uint32_t firstBlockNumber, shared::TextBlock& first,
                       shared::TextBlock& second, const dos::Site& where) {
  std::array<uint8_t, 2 * shared::kTextBlockSize> bytes;
  ReadAt(text, firstBlockNumber, bytes, where);
  const std::span<const uint8_t> all(bytes);
  first = shared::DecodeTextBlock(all.first<shared::kTextBlockSize>());
  second = shared::DecodeTextBlock(all.last<shared::kTextBlockSize>());
}

void CloseMessageText(MessageText& text, const dos::Site& where) { dos::Close(text.File, where); }

}  // namespace reporter
