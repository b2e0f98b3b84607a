#include "tests/fixture_writer/text_block_reader.h"

#include <algorithm>
#include <array>
#include <string>

#include "shared/configured_folders.h"

namespace fixture {
namespace {

// MSGTXT.BBS bytes per window.
constexpr int64_t kTextWindow = int64_t{4096} * static_cast<int64_t>(shared::kTextBlockSize);

}  // namespace

TextBlockReader TextBlockReader::Open(std::string_view messageBasePath, const dos::Site& where) {
  TextBlockReader reader;
  reader.File = dos::OpenReadOnly(shared::FileInDirectory(messageBasePath, "\\MSGTXT.BBS"), where);
  reader.Size = dos::FileSize(reader.File, where);
  return reader;
}

// Bytes that run past the end of the file are read from the file itself, so that the
// stop with 100 (or the bytes of a file that grew) is what a direct read gives.
void TextBlockReader::CopyOut(int64_t offset, std::span<uint8_t> out, const dos::Site& where) {
  const int64_t end = offset + static_cast<int64_t>(out.size());
  if (end > Size) {
    dos::Seek(File, offset, where);
    dos::ReadExact(File, out, where);
    return;
  }
  for (int64_t at = offset; at < end;) {
    const size_t number = static_cast<size_t>(at / kTextWindow);
    if (number >= Windows.size()) Windows.resize(number + 1);
    std::vector<uint8_t>& window = Windows[number];
    const int64_t start = static_cast<int64_t>(number) * kTextWindow;
    if (window.empty()) {
      window.resize(static_cast<size_t>(std::min(kTextWindow, Size - start)));
      dos::Seek(File, start, where);
      dos::ReadExact(File, window, where);
    }
    const int64_t count = std::min(end, start + static_cast<int64_t>(window.size())) - at;
    std::copy_n(window.begin() + (at - start), count, out.begin() + (at - offset));
    at += count;
  }
}

shared::TextBlock TextBlockReader::Read(uint32_t blockNumber, const dos::Site& where) {
  std::array<uint8_t, shared::kTextBlockSize> bytes{};
  CopyOut(static_cast<int64_t>(blockNumber) * static_cast<int64_t>(shared::kTextBlockSize), bytes,
          where);
  return shared::DecodeTextBlock(bytes);
}

void TextBlockReader::ReadPair(uint32_t firstBlockNumber, shared::TextBlock& first,
                               shared::TextBlock& second, const dos::Site& where) {
  std::array<uint8_t, 2 * shared::kTextBlockSize> bytes{};
  CopyOut(static_cast<int64_t>(firstBlockNumber) * static_cast<int64_t>(shared::kTextBlockSize),
          bytes, where);
  std::span<const uint8_t> all(bytes);
  first = shared::DecodeTextBlock(all.first<shared::kTextBlockSize>());
  second = shared::DecodeTextBlock(all.last<shared::kTextBlockSize>());
}

void TextBlockReader::Close(const dos::Site& where) { dos::Close(File, where); }

}  // namespace fixture
