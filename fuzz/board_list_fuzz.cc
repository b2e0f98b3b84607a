// MESSAGES.RA of any bytes through TALVERIN's area list maker, and the AREAS.RPT it
// writes read back with KORVANEX's area list reader: every board in use comes back with
// its number and the letters and digits of its name.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "area_list_maker/board_record.h"
#include "area_list_maker/build_area_list.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/text_file.h"
#include "shared/area_list.h"
#include "shared/config_record.h"

namespace {

using area_list_maker::kBoardCount;
using area_list_maker::kBoardRecordSize;

constexpr size_t kBoardsSize = kBoardCount * kBoardRecordSize;

// Bytes that end a line or the file of a DOS text file.
bool BreaksTextFile(std::string_view text) {
  return text.find_first_of("\r\n\x1a") != std::string_view::npos;
}

struct BoardListInput {
  std::string BoardName;
  std::vector<uint8_t> MessagesRa;
};

// Input: a flag byte (bit 0: MESSAGES.RA is filled up with zero bytes to its 200
// records), BoardName (a length byte first), then MESSAGES.RA.
BoardListInput TakeBoardListInput(fuzz::InputReader& input) {
  BoardListInput boards;
  const bool fillUp = (input.Byte() & 1) != 0;
  boards.BoardName = fuzz::InputReader::Text(input.Piece(false)).substr(0, 25);
  std::span<const uint8_t> file = input.Rest();
  boards.MessagesRa.assign(file.begin(), file.end());
  if (fillUp && boards.MessagesRa.size() < kBoardsSize) boards.MessagesRa.resize(kBoardsSize, 0);
  return boards;
}

std::string BoardName(const BoardListInput& boards, int number) {
  std::span<const uint8_t> all(boards.MessagesRa);
  return area_list_maker::DecodeBoardName(
      all.subspan(static_cast<size_t>(number - 1) * kBoardRecordSize).first<kBoardRecordSize>());
}

// The lines of a file that ends every line with CR LF; false if it does not.
bool SplitLines(const std::vector<uint8_t>& file, std::vector<std::string>& lines) {
  std::string text(file.begin(), file.end());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return true;
}

// The title line carries the BoardName of korvanex.cfg as it stands; a damaged
// configuration holding a line end or Ctrl-Z there breaks the list, and such inputs are
// checked for their counts only.
bool TitleBreaksTheList(const BoardListInput& boards) { return BreaksTextFile(boards.BoardName); }

void CheckAreaLines(const BoardListInput& boards, const std::vector<std::string>& lines) {
  fuzz::Check(lines.size() >= 2 && lines[0].starts_with("   ") && lines[1] == ";",
              "the list begins with its two header lines");
  for (const std::string& line : lines) {
    fuzz::Check(!BreaksTextFile(line), "no line holds a CR, a LF or a Ctrl-Z");
  }
  size_t next = 2;
  for (int number = 1; number <= kBoardCount; ++number) {
    const std::string name = BoardName(boards, number);
    if (name.empty()) continue;
    fuzz::Check(next < lines.size(), "every board in use has its line");
    const std::string& line = lines[next++];
    char expected[8];
    std::snprintf(expected, sizeof expected, "%3d ", number);
    fuzz::Check(line.starts_with(expected), "a line begins with its board number and a blank");
    fuzz::Check(line.size() == 4 + name.size() && line.find(' ', 4) == std::string::npos,
                "a line holds the whole name with its blanks made \"_\"");
    fuzz::Check(
        std::none_of(line.begin() + 4, line.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
        "a name's control bytes are written as \"_\"");
  }
  fuzz::Check(next == lines.size(), "nothing follows the boards' lines");
}

// KORVANEX reads one area for every line whose first 20 name characters hold a letter
// or a digit, with the line's board number.
void CheckReadBack(const BoardListInput& boards, const std::vector<uint8_t>& file) {
  dos::TextReader reader = dos::TextReader::FromBytes(file);
  std::vector<shared::AreaListItem> items;
  fuzz::Check(!fuzz::StopOf([&] { items = shared::ParseAreaList(reader, kBoardCount); }),
              "KORVANEX reads the list TALVERIN wrote without a stop");
  size_t next = 0;
  for (int number = 1; number <= kBoardCount; ++number) {
    const std::string kept = shared::KeptAreaName(BoardName(boards, number).substr(0, 20));
    if (kept.empty()) continue;
    fuzz::Check(
        next < items.size() && items[next].Name == kept && items[next].BoardNumber == number,
        "each board with a letter or digit in its name comes back as an area");
    ++next;
  }
  fuzz::Check(next == items.size(), "no area comes back that was not written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  const BoardListInput boards = TakeBoardListInput(input);
  fuzz::InputScope scope;
  shared::ConfigRecord config = shared::NewConfigRecord(0);
  config.AreaListPath.Assign(".");
  config.BoardName.Assign(boards.BoardName);
  std::array<uint8_t, shared::kConfigRecordSize> configBytes{};
  shared::EncodeConfigRecord(config, configBytes);
  fuzz::WriteScratchFile("korvanex.cfg", configBytes);
  fuzz::WriteScratchFile("MESSAGES.RA", boards.MessagesRa);

  area_list_maker::AreaListRun run;
  std::optional<int> stop = fuzz::StopOf([&] { area_list_maker::BuildAreaList(run); });
  fuzz::Check(stop.has_value() == (boards.MessagesRa.size() < kBoardsSize),
              "only a MESSAGES.RA shorter than 200 records stops");
  if (stop) {
    fuzz::Check(*stop == 100, "a short MESSAGES.RA is a read beyond its end");
    return 0;
  }
  int inUse = 0;
  for (int number = 1; number <= kBoardCount; ++number)
    inUse += BoardName(boards, number).empty() ? 0 : 1;
  fuzz::Check(run.AreaLinesWritten == inUse, "one line per board in use");
  const std::vector<uint8_t> file = fuzz::ReadScratchFile("AREAS.RPT");
  std::vector<std::string> lines;
  fuzz::Check(SplitLines(file, lines), "every line of AREAS.RPT ends with CR LF");
  if (TitleBreaksTheList(boards)) return 0;
  CheckAreaLines(boards, lines);
  CheckReadBack(boards, file);
  return 0;
}
