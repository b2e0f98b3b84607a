// Reading the Hudson message base files: MSGINFO.BBS whole, MSGHDR.BBS in file order,
// MSGTXT.BBS block by block. Every failure is the run-time error stop.
#include <algorithm>
#include <array>
#include <string>

#include "shared/configured_folders.h"
#include "shared/hudson.h"

namespace shared {
namespace {

// Headers fetched by one read of MSGHDR.BBS (about 48 KB).
constexpr size_t kHeadersPerPiece = 256;
// MSGTXT.BBS bytes per window.
constexpr int64_t kTextWindow = int64_t{4096} * static_cast<int64_t>(kTextBlockSize);

// The directory as stored, followed by the file name with its own separator.
std::string BaseFileName(std::string_view messageBasePath, std::string_view fileName) {
  return FileInDirectory(messageBasePath, fileName);
}

}  // namespace

MessageInfo ReadMessageInfo(std::string_view messageBasePath, const dos::Site& where) {
  dos::File file = dos::OpenReadOnly(BaseFileName(messageBasePath, "\\MSGINFO.BBS"), where);
  std::array<uint8_t, kMessageInfoSize> bytes{};
  dos::ReadExact(file, bytes, where);
  dos::Close(file, where);
  return DecodeMessageInfo(bytes);
}

HeaderReader HeaderReader::Open(std::string_view messageBasePath, const dos::Site& where) {
  HeaderReader reader;
  reader.File = dos::OpenReadOnly(BaseFileName(messageBasePath, "\\MSGHDR.BBS"), where);
  reader.Size = dos::FileSize(reader.File, where);
  return reader;
}

// Refills the buffer with as many whole headers as are left, up to one piece. When only
// an incomplete header is left, reading it fails: the stop with 100 happens when the
// scan reaches that header, after every whole header before it has been delivered.
bool HeaderReader::ReadNext(MessageHeader& header, const dos::Site& where) {
  if (BufferNext >= BufferFill) {
    if (ReadOffset >= Size) return false;
    int64_t wholeLeft = (Size - ReadOffset) / static_cast<int64_t>(kHeaderSize);
    size_t headers = wholeLeft <= 0 ? 1
                                    : static_cast<size_t>(std::min<int64_t>(
                                          wholeLeft, static_cast<int64_t>(kHeadersPerPiece)));
    Buffer.resize(headers * kHeaderSize);
    dos::ReadExact(File, Buffer, where);
    ReadOffset += static_cast<int64_t>(Buffer.size());
    BufferFill = Buffer.size();
    BufferNext = 0;
  }
  header = DecodeMessageHeader(
      std::span<const uint8_t, kHeaderSize>(Buffer.data() + BufferNext, kHeaderSize));
  BufferNext += kHeaderSize;
  return true;
}

int64_t HeaderReader::HeaderCount() const { return Size / static_cast<int64_t>(kHeaderSize); }

void HeaderReader::Close(const dos::Site& where) { dos::Close(File, where); }

TextBlockReader TextBlockReader::Open(std::string_view messageBasePath, const dos::Site& where) {
  TextBlockReader reader;
  reader.File = dos::OpenReadOnly(BaseFileName(messageBasePath, "\\MSGTXT.BBS"), where);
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

TextBlock TextBlockReader::Read(uint32_t blockNumber, const dos::Site& where) {
  std::array<uint8_t, kTextBlockSize> bytes{};
  CopyOut(static_cast<int64_t>(blockNumber) * static_cast<int64_t>(kTextBlockSize), bytes, where);
  return DecodeTextBlock(bytes);
}

void TextBlockReader::ReadPair(uint32_t firstBlockNumber, TextBlock& first, TextBlock& second,
                               const dos::Site& where) {
  std::array<uint8_t, 2 * kTextBlockSize> bytes{};
  CopyOut(static_cast<int64_t>(firstBlockNumber) * static_cast<int64_t>(kTextBlockSize), bytes,
          where);
  std::span<const uint8_t> all(bytes);
  first = DecodeTextBlock(all.first<kTextBlockSize>());
  second = DecodeTextBlock(all.last<kTextBlockSize>());
}

void TextBlockReader::Close(const dos::Site& where) { dos::Close(File, where); }

}  // namespace shared
