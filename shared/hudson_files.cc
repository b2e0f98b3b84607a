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

}  // namespace shared
