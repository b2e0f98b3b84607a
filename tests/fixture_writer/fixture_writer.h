// Writes complete, consistent test boards into a folder: the Hudson message base
// (MSGINFO.BBS with board counts that match the headers, MSGHDR.BBS, MSGTXT.BBS),
// korvanex.cfg, the area list, MESSAGES.RA, korvan.num and tally files.
//
// Tests describe a board in code and write it; nothing here reads the suite's own
// readers, so a fault in a reader can't hide in the fixture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/config_record.h"

namespace fixture {

// One message of the base. The text is built from its pieces unless RawText is set.
struct Message {
  int16_t Number = 0;  // 0: the next number (previous + 1, first 1)
  uint8_t Board = 1;
  std::string From = "Joe Miller";
  std::string To = "All";
  std::string Subject = "Hello";
  uint16_t OriginZone = 2, OriginNet = 280, OriginNode = 100;
  uint8_t MsgAttr = 0x60;
  std::vector<std::string> Kludges;  // without the leading ^A, e.g. "MSGID: 2:280/100 1"
  std::string Body = "Hello there.\r";
  std::string TearLine = "--- ";       // empty: none
  std::string OriginLine;              // the whole line after the body, e.g.
                                       // " * Origin: Some Board (2:280/100)"; empty: none
  std::vector<std::string> SeenBy;     // "SEEN-BY: 280/100 101" lines after the origin
  std::optional<std::string> RawText;  // the exact text, instead of the pieces above
  // Block splitting: every block but the last is filled to 255 characters.
  // Overrides (tests of damaged bases): BlockCount and FirstBlock as stored.
  std::optional<uint16_t> StoredBlockCount;
  std::optional<uint16_t> StoredFirstBlock;
  // Header fields the suite does not read, filled as a BBS package fills them.
  std::string Date = "12-01-26";  // MM-DD-YY
  std::string Time;               // "HH:MM"; empty: derived from the message's place
};

// A message of `from` on `board` whose origin line names the address 2:280/<board>.
Message PostWithOrigin(std::string from, uint8_t board);

// The message's text as the pieces make it: kludges (each "\x01" + text + "\r"), body,
// tear line + "\r", origin line + "\r", SEEN-BY lines each + "\r".
std::string MessageText(const Message& message);

struct Board {
  std::vector<Message> Messages;
  // MSGINFO.BBS LowMessage/HighMessage/MessageTotal; unset: computed from the messages.
  std::optional<uint16_t> LowMessage, HighMessage, MessageTotal;
};

// Writes MSGINFO.BBS, MSGHDR.BBS and MSGTXT.BBS (upper-case names) into `folder`.
void WriteMessageBase(const std::filesystem::path& folder, const Board& board);

// The header and text bytes alone, for tests that cut or damage them.
std::vector<uint8_t> EncodeHeaders(const Board& board);
std::vector<uint8_t> EncodeTextBlocks(const Board& board);
std::vector<uint8_t> EncodeMessageInfo(const Board& board);

// A configuration record whose directories point at the usual sub-folders of a test
// folder: "msgbase", "data", "lists", "reports", "reports".
shared::ConfigRecord TestConfig(std::string_view boardName = "Test Board",
                                std::string_view netAddress = "2:280/100",
                                int32_t reportStart = 740394);
void WriteConfig(const std::filesystem::path& file, const shared::ConfigRecord& record);
// The 276 bytes WriteConfig writes.
std::vector<uint8_t> EncodeConfig(const shared::ConfigRecord& record);

// An area list: two header lines, then "number name" per area, CR LF line ends.
struct AreaLine {
  int Board = 1;
  std::string Name;
};
void WriteAreaList(const std::filesystem::path& file, const std::vector<AreaLine>& areas);

// MESSAGES.RA: 200 records of 128 bytes; names[i] is board i + 1 ("" for unused).
void WriteMessagesRa(const std::filesystem::path& file, const std::vector<std::string>& names,
                     size_t totalSize = 200 * 128);

void WriteScanPointer(const std::filesystem::path& file, uint16_t pointer);

struct TallyPoster {
  std::string Name;
  std::string Address;
  uint16_t Posts = 0;
  uint16_t TextBlocks = 0;
};
void WriteTallyFile(const std::filesystem::path& file, int32_t periodStart,
                    const std::vector<TallyPoster>& posters);

// A whole test folder: korvanex.cfg, msgbase/, data/, lists/AREAS.BBS, reports/.
void WriteTestFolder(const std::filesystem::path& folder, const shared::ConfigRecord& config,
                     const Board& board, const std::vector<AreaLine>& areas);

// The tally file KORVANEX keeps for an area of that title: the first 15 letters and
// digits, then the first 8 of those, and ".DAT".
std::string TallyFileNameOf(std::string_view title);
// A small board of tallies (no message base) whose board name, area titles, names and
// addresses try to become markup, formulas, control sequences or lines of their own
// (a name holds CR LF), with names long enough to be cut in a chart.
void WriteHostileTallyBoard(const std::filesystem::path& folder);

// The demo board of the README: a few areas, a few dozen authors, a few hundred
// messages, some names differing only in case, origin lines in their usual forms.
void WriteDemoBoard(const std::filesystem::path& folder);
// A large board for the benchmark: `messageCount` messages (at most 32767) spread over
// `areaCount` areas (boards 1 to areaCount) by 4000 authors.
void WriteBenchmarkBoard(const std::filesystem::path& folder, int messageCount, int areaCount);

// The largest board the format allows, as an earlier run left it: 32767 messages of two
// text blocks each (65534 blocks) on boards 1 to 200, korvan.num at 16383 so that the
// second half of the base is new, and areas Echo001 to Echo<areaCount> (boards 1 to
// areaCount) with a tally file of 800 known posters each, who write most of their
// area's new messages. The message base is the same whatever `areaCount` (1 to 200).
constexpr int kLargestMessages = 32767;
constexpr uint16_t kLargestScanPointer = 16383;
constexpr uint32_t kLargestKnownPosters = 800;
void WriteLargestBoard(const std::filesystem::path& folder, int areaCount);
// A board as crowded as the format allows: the same 32767 messages of two blocks each by
// about 9000 authors (three in ten write their name in capitals) on boards 1 to
// `areaCount`, the last 33 on different boards; korvan.num at 0, so that every message is
// new; per area a tally file of the same 800 regulars, every tenth without an address.
void WriteCrowdedBoard(const std::filesystem::path& folder, int areaCount);

// Writes `bytes` as the whole file, making its folder first; stops the process when it
// can't be written.
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace fixture
