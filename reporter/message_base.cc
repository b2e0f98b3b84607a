#include "reporter/message_base.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "shared/configured_folders.h"

namespace reporter {
namespace {

// Headers taken by one read, about 128 KiB of them: read straight into one piece (the
// file is not read ahead), which stays in the cache; a larger piece only costs more
// fresh pages (on the largest board, 1 MiB pieces took about 230 page faults more).
constexpr size_t kHeadersPerPiece =
    ((size_t{1} << 17) + shared::kHeaderSize - 1) / shared::kHeaderSize;

// The day of the last date decoded: a base's headers come mostly in the order they were
// written, so most have the date bytes of the one before.
struct LastDate {
  bool Known = false;
  std::array<uint8_t, shared::kDateFieldSize> Field{};
  int32_t Day = 0;
};

int32_t DayOf(std::span<const uint8_t, shared::kHeaderSize> bytes, LastDate& last) {
  const auto field = bytes.subspan<shared::kDateFieldOffset, shared::kDateFieldSize>();
  if (!last.Known || !std::equal(field.begin(), field.end(), last.Field.begin())) {
    std::copy(field.begin(), field.end(), last.Field.begin());
    last.Day = shared::DecodeMessageDay(bytes);
    last.Known = true;
  }
  return last.Day;
}

BaseHeader Kept(const shared::MessageHeader& header,
                std::span<const uint8_t, shared::kHeaderSize> bytes, std::string& names,
                LastDate& lastDate) {
  BaseHeader kept;
  kept.Day = DayOf(bytes, lastDate);
  kept.Hour = shared::DecodeMessageHour(bytes);
  kept.Reply = shared::IsReplySubject(bytes);
  kept.FirstBlock = header.FirstBlock;
  kept.BlockCount = header.BlockCount;
  kept.Board = header.Board;
  kept.NameLength = static_cast<uint8_t>(header.FromName.Size());
  kept.NameAt = static_cast<uint32_t>(names.size());
  names.append(reinterpret_cast<const char*>(header.FromName.Chars.data()), kept.NameLength);
  return kept;
}

bool IsCreditable(const shared::MessageHeader& header, const CreditableHeaders& creditable) {
  if (!creditable.Boards[header.Board] ||
      !IsNewMessage(header.MessageNumber, creditable.ScanPointer))
    return false;
  return !creditable.LocalOnly ||
         (header.OriginNet == creditable.LocalNet && header.OriginNode == creditable.LocalNode);
}

// Every whole header, in file order; the creditable ones are kept.
void ReadHeaders(MessageBase& base, const CreditableHeaders& creditable) {
  const size_t count = static_cast<size_t>(base.HeaderFileSize) / shared::kHeaderSize;
  // Room for every header and the longest name of each: nothing moves as they are added,
  // and only the pages the kept ones fill are ever touched.
  base.Headers.reserve(count);
  base.Names.reserve(count * decltype(shared::MessageHeader::FromName)::kSize);
  // Not cleared first: each read fills the part of the piece that is decoded.
  const auto piece = std::make_unique_for_overwrite<uint8_t[]>(std::min(count, kHeadersPerPiece) *
                                                               shared::kHeaderSize);
  LastDate lastDate;
  for (size_t first = 0; first < count; first += kHeadersPerPiece) {
    const size_t headers = std::min(kHeadersPerPiece, count - first);
    const std::span<uint8_t> bytes(piece.get(), headers * shared::kHeaderSize);
    dos::ReadExact(base.HeaderFile, bytes);
    for (size_t k = 0; k < headers; ++k) {
      const std::span<const uint8_t, shared::kHeaderSize> record =
          bytes.subspan(k * shared::kHeaderSize).first<shared::kHeaderSize>();
      const shared::MessageHeader header = shared::DecodeMessageHeader(record);
      base.LastMessageNumber = header.MessageNumber;
      if (IsCreditable(header, creditable))
        base.Headers.push_back(Kept(header, record, base.Names, lastDate));
    }
  }
  base.WholeHeaders = count;
}

// The positions of every board's headers, board by board, in file order.
void IndexByBoard(MessageBase& base) {
  std::array<uint32_t, 257> counts{};
  for (const BaseHeader& header : base.Headers) ++counts[header.Board + 1u];
  for (size_t board = 1; board < counts.size(); ++board) counts[board] += counts[board - 1];
  base.BoardStart = counts;
  base.ByBoard.resize(base.Headers.size());
  for (uint32_t position = 0; position < base.Headers.size(); ++position)
    base.ByBoard[counts[base.Headers[position].Board]++] = position;
}

}  // namespace

MessageBase OpenMessageBase(std::string_view messageBasePath, const CreditableHeaders& creditable) {
  MessageBase base;
  base.HeaderFile = dos::OpenReadOnly(shared::FileInDirectory(messageBasePath, "\\MSGHDR.BBS"));
  dos::StopReadingAhead(base.HeaderFile);
  base.HeaderFileSize = dos::FileSize(base.HeaderFile);
  base.HeaderFileOpen = true;
  base.TextFile = OpenMessageText(messageBasePath);
  base.TextFileOpen = true;
  ReadHeaders(base, creditable);
  IndexByBoard(base);
  return base;
}

std::string_view AuthorAt(const MessageBase& base, uint32_t position) {
  const BaseHeader& kept = base.Headers[position];
  return std::string_view(base.Names).substr(kept.NameAt, kept.NameLength);
}

void FinishHeaderFile(MessageBase& base) {
  if (!base.HeaderFileOpen) return;
  const int64_t whole = static_cast<int64_t>(base.WholeHeaders * shared::kHeaderSize);
  if (whole < base.HeaderFileSize) {
    // Only an incomplete last header is left: reading it stops the run with 100 (unless
    // the file grew meanwhile; its new headers are not counted).
    std::array<uint8_t, shared::kHeaderSize> rest;
    dos::Seek(base.HeaderFile, whole);
    dos::ReadExact(base.HeaderFile, rest);
  }
  dos::Close(base.HeaderFile);
  base.HeaderFileOpen = false;
}

uint16_t LastMessageNumber(const MessageBase& base, uint16_t loadedPointer) {
  if (base.WholeHeaders == 0) return loadedPointer;
  return static_cast<uint16_t>(base.LastMessageNumber);
}

void LetGoOfHeaders(MessageBase& base) {
  std::vector<BaseHeader>().swap(base.Headers);
  std::string().swap(base.Names);
  std::vector<uint32_t>().swap(base.ByBoard);
  base.BoardStart = {};
}

void CloseMessageBase(MessageBase& base) {
  FinishHeaderFile(base);
  if (base.TextFileOpen) {
    CloseMessageText(base.TextFile);
    base.TextFileOpen = false;
  }
}

}  // namespace reporter
