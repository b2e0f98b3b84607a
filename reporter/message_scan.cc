#include "reporter/message_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "program_frame/status_header.h"
#include "reporter/origin_address.h"

namespace reporter {

namespace {

// Both totals are 16-bit and wrap: one more than 65535 gives 0.
void CountMessage(RunState& state) {
  AreaEntry& area = CurrentAreaEntry(state);
  area.MessageCount = static_cast<uint16_t>(area.MessageCount + 1);
  state.RunMessageTotal = static_cast<uint16_t>(state.RunMessageTotal + 1);
}

// "Area 7 Number of posters = 12" on row 19, rewritten for every new author.
void ShowPosterCount(const AreaEntry& area) {
  // Room to spare: 5 characters, at most 6 for the signed board number, 21 for the middle text and
  // 4 for a count of 1024.
  char row[64];
  const std::string_view kArea = "Area ";
  const std::string_view kPosters = " Number of posters = ";
  char* at = std::copy(kArea.begin(), kArea.end(), row);
  at = std::to_chars(at, row + sizeof row, static_cast<int16_t>(area.BoardNumber)).ptr;
  at = std::copy(kPosters.begin(), kPosters.end(), at);
  at = std::to_chars(at, row + sizeof row, area.PosterCount).ptr;
  con::RewriteRow(1, 19, std::string_view(row, static_cast<size_t>(at - row)));
}

void NoteInHistory(RunState& state, uint16_t record, const BaseHeader& header) {
  state.History->NoteMessage(record, header.BlockCount, header.Reply, {header.Day, header.Hour});
}

void CreditNewAuthor(RunState& state, MessageBase& base, uint32_t position, std::string_view author,
                     uint32_t hash) {
  AreaEntry& area = CurrentAreaEntry(state);
  const bool tableFull = area.PosterCount >= kPosterCapacity;
  if (!tableFull) area.PosterCount++;
  if (!tableFull || !state.FullCountShown) ShowPosterCount(area);
  state.FullCountShown = tableFull;
  PosterRecord& record = state.Posters[area.PosterCount - 1];
  // A full table gives record 1024 to the newcomer; its former author's tallies are lost.
  if (tableFull) {
    state.History->RetireRecord(area.PosterCount, record.Name.View(), record.Address.View());
    RemoveAuthor(state.Authors, state, area.PosterCount);
  }
  record.Name.Assign(author);
  AddAuthor(state.Authors, state, area.PosterCount, hash);
  record.TextBlocks = base.Headers[position].BlockCount;
  record.Posts = 1;
  CountMessage(state);
  TakeOriginAddressOf(base, position, record.Address);
  NoteInHistory(state, area.PosterCount, base.Headers[position]);
}

// By board: the named areas from the current one on, whose scans are still to come.
std::array<uint16_t, 256> ScansFromHere(const RunState& state) {
  std::array<uint16_t, 256> left{};
  for (size_t k = static_cast<size_t>(state.CurrentArea - 1); k < state.Areas.size(); ++k) {
    const AreaEntry& area = state.Areas[k];
    if (!area.Name.empty() && area.BoardNumber < left.size()) ++left[area.BoardNumber];
  }
  return left;
}

// The index of the current area's records for the scan of `board`: with few messages
// against many records, only the records that may bear the messages' authors' names.
void IndexAuthorsOf(RunState& state, const MessageBase& base, uint16_t board) {
  const uint32_t messages = base.BoardStart[board + 1u] - base.BoardStart[board];
  if (2 * messages >= CurrentAreaEntry(state).PosterCount) {
    BuildAuthorIndex(state.Authors, state);
    return;
  }
  std::vector<std::string_view>& names = state.ScanAuthors;
  names.clear();
  for (uint32_t k = base.BoardStart[board]; k < base.BoardStart[board + 1u]; ++k)
    names.push_back(AuthorAt(base, base.ByBoard[k]));
  BuildAuthorIndexFor(state.Authors, state, names);
  names.clear();  // views into the headers, which go before the run ends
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

void CreditAuthor(RunState& state, MessageBase& base, uint32_t position) {
  const std::string_view author = AuthorAt(base, position);
  const uint32_t hash = FoldedNameHash(author);
  const uint16_t first = FindAuthor(state.Authors, state, author, hash);
  if (first == 0) {
    CreditNewAuthor(state, base, position, author, hash);
    return;
  }
  const uint16_t blocks = base.Headers[position].BlockCount;
  // Ascending record numbers; crediting a known author never changes the index.
  for (uint16_t number = first; number != 0; number = NextOfName(state.Authors, number)) {
    PosterRecord& record = state.Posters[number - 1];
    record.Posts = static_cast<uint16_t>(record.Posts + 1);
    CountMessage(state);
    record.TextBlocks = static_cast<uint16_t>(record.TextBlocks + blocks);
    if (record.Address.Size() < 2) TakeOriginAddressOf(base, position, record.Address);
  }
  NoteInHistory(state, first, base.Headers[position]);
}

CreditableHeaders CreditableHeadersOf(const RunState& state) {
  CreditableHeaders creditable;
  for (const AreaEntry& area : state.Areas)
    if (!area.Name.empty() && area.BoardNumber < creditable.Boards.size())
      creditable.Boards[area.BoardNumber] = true;
  creditable.ScanPointer = state.ScanPointer;
  creditable.LocalOnly = state.LocalPostersOnly;
  const LocalAddress local = ParseLocalAddress(state.Config.NetAddress.Text());
  creditable.LocalNet = static_cast<uint16_t>(local.LocalNet);
  creditable.LocalNode = static_cast<uint16_t>(local.LocalNode);
  return creditable;
}

void ScanMessageBase(RunState& state, MessageBase& base) {
  const uint16_t board = CurrentAreaEntry(state).BoardNumber;
  // An area with nothing new needs neither the index of its authors nor the origins.
  if (board + 1u < base.BoardStart.size() &&
      base.BoardStart[board] != base.BoardStart[board + 1u]) {
    IndexAuthorsOf(state, base, board);
    state.FullCountShown = false;
    if (!base.Origins.Prepared) {
      PrepareOrigins(base);
      ExpectScans(base.Origins, ScansFromHere(state));
    }
    for (uint32_t k = base.BoardStart[board]; k < base.BoardStart[board + 1u]; ++k)
      CreditAuthor(state, base, base.ByBoard[k]);
  }
  if (base.Origins.Prepared && board < base.Origins.ScansLeft.size())
    EndScan(base.Origins, static_cast<uint8_t>(board));
  FinishHeaderFile(base);
}

}  // namespace reporter
