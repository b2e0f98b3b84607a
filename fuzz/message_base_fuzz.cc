// A small Hudson message base from the input bytes: MSGINFO.BBS read as on a first run,
// then two areas scanned as KORVANEX scans them, through MSGHDR.BBS and the origin lines
// in MSGTXT.BBS. The credits are checked against the headers themselves.
#include <optional>
#include <set>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/host/ascii_case.h"
#include "reporter/local_address.h"
#include "reporter/message_base.h"
#include "reporter/message_scan.h"
#include "reporter/tables.h"
#include "shared/hudson.h"

namespace {

using reporter::RunState;
using shared::kHeaderSize;

struct BaseInput {
  bool LocalPostersOnly = false;
  uint8_t Boards[2] = {0, 0};
  uint16_t ScanPointer = 0;
  std::string NetAddress;
  std::span<const uint8_t> Info, Text;
  std::vector<uint8_t> Headers;
};

// The whole headers of the piece written again and again, every header's author renamed
// by the header's place in its first two characters, until there are more headers (so
// more authors) than the poster table holds records; an incomplete header at the piece's
// end stays at the end.
std::vector<uint8_t> ManyAuthors(std::span<const uint8_t> headers) {
  constexpr size_t kHeadersWanted = reporter::kPosterCapacity + 40;
  constexpr size_t kFromNameText = 79;
  const auto whole = static_cast<std::ptrdiff_t>(headers.size() / kHeaderSize * kHeaderSize);
  std::vector<uint8_t> many;
  while (whole > 0 && many.size() < kHeadersWanted * kHeaderSize) {
    many.insert(many.end(), headers.begin(), headers.begin() + whole);
  }
  for (size_t offset = 0, place = 0; offset < many.size(); offset += kHeaderSize, ++place) {
    // Bytes from 128 up: no case folding makes two of them one author.
    many[offset + kFromNameText] = static_cast<uint8_t>(0x80 | (place & 0x7F));
    many[offset + kFromNameText + 1] = static_cast<uint8_t>(0x80 | (place >> 7));
  }
  many.insert(many.end(), headers.begin() + whole, headers.end());
  return many;
}

// Input: flags (bit 0: /l; bit 1: the headers copied past 1024 authors), the boards of the two
// areas, the scan pointer, NetAddress (a length byte first), MSGINFO.BBS and MSGHDR.BBS (a length
// word first each), and the rest as MSGTXT.BBS.
BaseInput TakeBaseInput(fuzz::InputReader& input) {
  BaseInput base;
  const uint8_t flags = input.Byte();
  base.LocalPostersOnly = (flags & 1) != 0;
  base.Boards[0] = input.Byte();
  base.Boards[1] = input.Byte();
  base.ScanPointer = input.Word();
  base.NetAddress = fuzz::InputReader::Text(input.Piece(false));
  base.Info = input.Piece(true);
  const std::span<const uint8_t> headers = input.Piece(true);
  if ((flags & 2) != 0) {
    base.Headers = ManyAuthors(headers);
  } else {
    base.Headers.assign(headers.begin(), headers.end());
  }
  base.Text = input.Rest();
  return base;
}

void CheckMessageInfo(const BaseInput& base) {
  shared::MessageInfo info;
  std::optional<int> stop = fuzz::StopOf([&] { info = shared::ReadMessageInfo("."); });
  fuzz::Check(stop.has_value() == (base.Info.size() < shared::kMessageInfoSize),
              "MSGINFO.BBS stops exactly when it is shorter than its record");
  if (stop) {
    fuzz::Check(*stop == 100, "a short MSGINFO.BBS is a read beyond its end");
    return;
  }
  fuzz::Check(info.LowMessage == shared::Read16(base.Info, 0) &&
                  info.HighMessage == shared::Read16(base.Info, 2) &&
                  info.MessageTotal == shared::Read16(base.Info, 4),
              "the totals are the first three words");
}

// What the scan of one board must credit: the headers of the file taken one by one.
struct Expected {
  uint16_t Messages = 0;
  uint16_t Blocks = 0;
  std::set<std::string> Authors;  // upper-case copies
};

Expected ExpectedCredits(const BaseInput& base, const RunState& state, uint8_t board) {
  const reporter::LocalAddress local = reporter::ParseLocalAddress(state.Config.NetAddress.Text());
  Expected expected;
  for (size_t offset = 0; offset + kHeaderSize <= base.Headers.size(); offset += kHeaderSize) {
    const shared::MessageHeader header = shared::DecodeMessageHeader(
        std::span<const uint8_t>(base.Headers).subspan(offset).first<kHeaderSize>());
    if (header.Board != board || !reporter::IsNewMessage(header.MessageNumber, base.ScanPointer))
      continue;
    if (base.LocalPostersOnly && (header.OriginNet != static_cast<uint16_t>(local.LocalNet) ||
                                  header.OriginNode != static_cast<uint16_t>(local.LocalNode))) {
      continue;
    }
    expected.Messages = static_cast<uint16_t>(expected.Messages + 1);
    expected.Blocks = static_cast<uint16_t>(expected.Blocks + header.BlockCount);
    expected.Authors.insert(ascii::UpperCopy(header.FromName.Text()));
  }
  return expected;
}

bool IsAddressCharacter(char c) {
  return c == 0 || c == '*' || c == '+' || c == ',' || c == '.' || c == '/' || c == ':' ||
         (c >= '0' && c <= '9');
}

void CheckArea(const BaseInput& base, const RunState& state, uint8_t board) {
  const reporter::AreaEntry& area = reporter::CurrentAreaEntry(state);
  const Expected expected = ExpectedCredits(base, state, board);
  fuzz::Check(area.MessageCount == expected.Messages,
              "every new message of the board is credited once");
  fuzz::Check(
      area.PosterCount == std::min<size_t>(expected.Authors.size(), reporter::kPosterCapacity),
      "one poster record per author, whatever the case of the name");
  uint16_t posts = 0, blocks = 0;
  std::set<std::string> names;
  for (size_t k = 0; k < area.PosterCount; ++k) {
    const reporter::PosterRecord& record = state.Posters[k];
    posts = static_cast<uint16_t>(posts + record.Posts);
    blocks = static_cast<uint16_t>(blocks + record.TextBlocks);
    names.insert(ascii::UpperCopy(record.Name.Text()));
    fuzz::Check(record.Address.Length <= 25, "an address holds at most 25 characters");
    for (char c : record.Address.Text())
      fuzz::Check(IsAddressCharacter(c), "an address holds address characters only");
  }
  if (area.PosterCount < reporter::kPosterCapacity) {
    fuzz::Check(posts == expected.Messages && blocks == expected.Blocks,
                "the posts and text blocks of the records are those of the credited messages");
    fuzz::Check(names == expected.Authors, "the records are the authors of the credited messages");
  }
}

void ScanAreas(const BaseInput& base) {
  RunState state;
  reporter::InitialiseTables(state);
  state.Config.MessageBasePath.Assign(".");
  state.Config.NetAddress.Assign(base.NetAddress);
  state.LocalPostersOnly = base.LocalPostersOnly;
  state.ScanPointer = base.ScanPointer;
  const bool partialHeader = base.Headers.size() % kHeaderSize != 0;
  for (int k = 1; k <= 2; ++k) {
    reporter::AreaEntry& area = state.Areas[static_cast<size_t>(k - 1)];
    area.Name = "Area" + std::to_string(k);
    area.BoardNumber = base.Boards[k - 1];
  }
  std::optional<reporter::MessageBase> opened;
  fuzz::Check(!fuzz::StopOf([&] {
    opened.emplace(reporter::OpenMessageBase(".", reporter::CreditableHeadersOf(state)));
  }),
              "opening the base takes the whole headers without a stop");
  uint16_t total = 0;
  for (int k = 1; k <= 2; ++k) {
    state.CurrentArea = k;
    reporter::AreaEntry& area = reporter::CurrentAreaEntry(state);
    reporter::ClearPosterTable(state);
    std::optional<int> stop = fuzz::StopOf([&] { reporter::ScanMessageBase(state, *opened); });
    if (stop) {
      fuzz::Check(*stop == 100, "a damaged message base is a read beyond the end of a file");
      return;
    }
    fuzz::Check(!partialHeader, "an incomplete last header stops the first scan");
    CheckArea(base, state, base.Boards[k - 1]);
    total = static_cast<uint16_t>(total + area.MessageCount);
  }
  fuzz::Check(state.RunMessageTotal == total, "the run's total is the sum of the areas");
  const uint16_t next = reporter::LastMessageNumber(*opened, base.ScanPointer);
  if (base.Headers.size() >= kHeaderSize) {
    const size_t last = (base.Headers.size() / kHeaderSize - 1) * kHeaderSize;
    fuzz::Check(next == static_cast<uint16_t>(shared::ReadSigned16(base.Headers, last)),
                "the next scan pointer is the number of the last header of MSGHDR.BBS");
  } else {
    fuzz::Check(next == base.ScanPointer, "a base without a whole header keeps the loaded pointer");
  }
  fuzz::Check(!fuzz::StopOf([&] { reporter::CloseMessageBase(*opened); }),
              "closing the base does not stop");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputScope scope;
  fuzz::InputReader input(data, size);
  const BaseInput base = TakeBaseInput(input);
  fuzz::WriteScratchFile("MSGINFO.BBS", base.Info);
  fuzz::WriteScratchFile("MSGHDR.BBS", base.Headers);
  fuzz::WriteScratchFile("MSGTXT.BBS", base.Text);
  CheckMessageInfo(base);
  ScanAreas(base);
  return 0;
}
