#include "reporter/message_scan.h"

#include <algorithm>

#include "console/console.h"
#include "program_frame/status_header.h"
#include "reporter/origin_address.h"
#include "shared/file_probe.h"

namespace reporter {

namespace {

uint8_t Folded(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 0x20) : byte;
}

template <size_t N>
std::string_view NameOf(const shared::PascalString<N>& name) {
  return std::string_view(reinterpret_cast<const char*>(name.Chars.data()), name.Size());
}

bool AcceptedOrigin(const RunState& state, const LocalAddress& local,
                    const shared::MessageHeader& header) {
  if (!state.LocalPostersOnly) return true;
  return header.OriginNode == static_cast<uint16_t>(local.LocalNode) &&
         header.OriginNet == static_cast<uint16_t>(local.LocalNet);
}

void CountMessage(RunState& state) {
  AreaEntry& area = CurrentAreaEntry(state);
  area.MessageCount = static_cast<uint16_t>(area.MessageCount + 1);
  state.RunMessageTotal = static_cast<uint16_t>(state.RunMessageTotal + 1);
}

void TakeOriginAddress(PosterRecord& record, shared::TextBlockReader& text,
                       const shared::MessageHeader& header) {
  record.Address.Assign(ExtractOriginAddress(text, header.FirstBlock, header.BlockCount));
}

// Record `number` (1-based) leaves the name it was indexed under, before its name
// changes. A key that viewed that record's name is moved to a record that keeps it.
void UnindexRecord(RunState& state, AuthorIndex& authors, uint16_t number) {
  const std::string_view name = NameOf(state.Posters[number - 1].Name);
  auto entry = authors.find(name);
  if (entry == authors.end()) return;
  std::erase(entry->second, number);
  if (entry->second.empty()) {
    authors.erase(entry);
  } else if (entry->first.data() == name.data()) {
    auto node = authors.extract(entry);
    node.key() = NameOf(state.Posters[node.mapped().front() - 1].Name);
    authors.insert(std::move(node));
  }
}

// Record `number`, holding its new name already, joins the index.
void IndexRecord(RunState& state, AuthorIndex& authors, uint16_t number) {
  std::vector<uint16_t>& numbers = authors[NameOf(state.Posters[number - 1].Name)];
  numbers.insert(std::lower_bound(numbers.begin(), numbers.end(), number), number);
}

void CreditNewAuthor(RunState& state, AuthorIndex& authors, shared::TextBlockReader& text,
                     const shared::MessageHeader& header) {
  AreaEntry& area = CurrentAreaEntry(state);
  const bool tableFull = area.PosterCount >= kPosterCapacity;
  if (!tableFull) area.PosterCount++;
  con::GotoXY(1, 19);
  con::WriteLn("Area " + std::to_string(static_cast<int16_t>(area.BoardNumber)) +
               " Number of posters = " + std::to_string(area.PosterCount));
  PosterRecord& record = state.Posters[area.PosterCount - 1];
  // A full table gives record 1024 to the newcomer; its former author's tallies are lost.
  if (tableFull) UnindexRecord(state, authors, area.PosterCount);
  record.Name.Assign(NameOf(header.FromName));
  IndexRecord(state, authors, area.PosterCount);
  record.TextBlocks = header.BlockCount;
  record.Posts = 1;
  CountMessage(state);
  TakeOriginAddress(record, text, header);
}

}  // namespace

void ShowScanRows(const RunState& state) {
  con::WriteLn();
  con::GotoXY(1, 1);
  con::ClrEol();  // the memory figure may have become shorter
  frame::DrawStatusHeader();
  con::GotoXY(1, 17);
  con::ClrEol();
  con::Write("          Scanning " + CurrentAreaEntry(state).Name);
  con::GotoXY(1, 19);
  con::ClrEol();
}

size_t FoldedHash::operator()(std::string_view name) const {
  size_t hash = 14695981039346656037u;   // FNV-1a over the folded bytes
  for (char c : name) hash = (hash ^ Folded(c)) * 1099511628211u;
  return hash;
}

bool FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

AuthorIndex BuildAuthorIndex(const RunState& state) {
  AuthorIndex authors;
  const uint16_t count = CurrentAreaEntry(state).PosterCount;
  authors.reserve(count);
  for (uint16_t number = 1; number <= count; ++number) {
    authors[NameOf(state.Posters[number - 1].Name)].push_back(number);
  }
  return authors;
}

void CreditAuthor(RunState& state, AuthorIndex& authors, shared::TextBlockReader& text,
                  const shared::MessageHeader& header) {
  auto match = authors.find(NameOf(header.FromName));
  if (match == authors.end()) {
    CreditNewAuthor(state, authors, text, header);
    return;
  }
  // Ascending record numbers; crediting a known author never changes the index.
  for (uint16_t number : match->second) {
    PosterRecord& record = state.Posters[number - 1];
    record.Posts = static_cast<uint16_t>(record.Posts + 1);
    CountMessage(state);
    record.TextBlocks = static_cast<uint16_t>(record.TextBlocks + header.BlockCount);
    if (record.Address.Size() < 2) TakeOriginAddress(record, text, header);
  }
}

void ScanMessageBase(RunState& state, MessageBase& base) {
  const LocalAddress local = ParseLocalAddress(state.Config.NetAddress.Text());
  const uint16_t board = CurrentAreaEntry(state).BoardNumber;
  if (board < base.ByBoard.size()) {
    AuthorIndex authors = BuildAuthorIndex(state);
    for (uint32_t position : base.ByBoard[board]) {
      const shared::MessageHeader& header = base.Headers[position];
      if (!AcceptedOrigin(state, local, header)) continue;
      if (!IsNewMessage(header.MessageNumber, state.ScanPointer)) continue;
      CreditAuthor(state, authors, base.TextFile, header);
    }
  }
  FinishHeaderFile(base);
}

}  // namespace reporter
