// The largest board the format allows, as an earlier run left it: 32767 messages of two
// text blocks each (65534 blocks; 65535 is the last number a 16-bit FirstBlock reaches),
// spread over 200 boards; korvan.num halfway through the base, so that the second half
// is new; and per listed area a tally file of 800 known posters. Most new messages of an
// area come from its known posters, so a run updates their records; the rest come from
// newcomers, so a run also adds records and reads their origin lines.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"

namespace fixture {
namespace {

constexpr int kBoardCount = 200;
constexpr uint32_t kAuthorCount = 4000;
constexpr uint32_t kNewcomersPerBoard = 200;
constexpr size_t kBlockText = 255;
constexpr size_t kTwoBlocks = 2 * kBlockText;

constexpr const char* kSentences[] = {
    "I tried that last week and it worked fine here.",
    "Does anybody know where to find the newest nodelist?",
    "My modem finally connects at full speed again after a new cable.",
    "Please keep the quotes short, some of us pay by the minute.",
    "Remember the net meeting next Saturday in the harbour cafe.",
    "Good point, but the manual says otherwise on page twelve.",
};

// The board's choices come from this fixed-seed generator (32-bit linear congruential).
struct Dice {
  uint32_t State = 20260117;
  uint32_t Next(uint32_t limit) {
    State = State * 1664525u + 1013904223u;
    return (State >> 8) % limit;
  }
};

// Author `slot` of a board: slots 0 to 799 are its known posters, the next 200 its
// newcomers. Neighbouring boards share most of their authors, as echoes on one board do.
uint32_t AuthorOf(int board, uint32_t slot) {
  return (static_cast<uint32_t>(board) * 97u + slot) % kAuthorCount;
}

std::string AuthorName(uint32_t author) { return "Author Number " + std::to_string(author); }
uint16_t AuthorNet(uint32_t author) { return static_cast<uint16_t>(100 + author % 900); }
uint16_t AuthorNode(uint32_t author) { return static_cast<uint16_t>(1 + author / 900); }
std::string AuthorAddress(uint32_t author) {
  return "2:" + std::to_string(AuthorNet(author)) + "/" + std::to_string(AuthorNode(author));
}

// Fills the body until the whole text needs exactly two blocks; the origin line may then
// fall on either block or straddle the two.
void FitTwoBlocks(Message& m, Dice& dice) {
  const size_t target = kBlockText + 1 + dice.Next(kBlockText - 40);
  constexpr size_t kSentenceCount = sizeof kSentences / sizeof kSentences[0];
  while (MessageText(m).size() < target) {
    m.Body += kSentences[dice.Next(kSentenceCount)];
    m.Body += "\r";
  }
  const size_t excess = MessageText(m).size() > kTwoBlocks ? MessageText(m).size() - kTwoBlocks : 0;
  m.Body.resize(m.Body.size() - excess);
}

// What sets one echo's messages apart from another's.
struct EchoStyle {
  unsigned Serial;      // of the MSGID
  const char* Subject;  // of every message
  const char* Origin;   // the origin line's word before the author's number
};

// The header fields and text of author `author`'s message after its From: the origin net
// and node, the kludges, a body of two blocks and, in 13 messages of 14, an origin line.
void EchoText(Message& m, Dice& dice, uint32_t author, const EchoStyle& style) {
  m.OriginNet = AuthorNet(author);
  m.OriginNode = AuthorNode(author);
  char msgid[48];
  std::snprintf(msgid, sizeof msgid, "MSGID: %s %08x", AuthorAddress(author).c_str(), style.Serial);
  m.Kludges = {msgid, "CHRS: IBMPC 2"};
  m.Subject = style.Subject;
  m.Body = "Hello All,\r\r";
  if (dice.Next(14) != 0) {
    m.OriginLine = std::string(" * Origin: ") + style.Origin + " " + std::to_string(author) + " (" +
                   AuthorAddress(author) + ")";
  }
  FitTwoBlocks(m, dice);
}

Message LargestBoardMessage(Dice& dice, int index) {
  Message m;
  m.Board = static_cast<uint8_t>(1 + dice.Next(kBoardCount));
  const bool newcomer = dice.Next(100) < 15;
  const uint32_t slot = newcomer ? kLargestKnownPosters + dice.Next(kNewcomersPerBoard)
                                 : dice.Next(kLargestKnownPosters);
  const uint32_t author = AuthorOf(m.Board, slot);
  m.From = AuthorName(author);
  if (dice.Next(8) == 0) m.From = "AUTHOR NUMBER " + std::to_string(author);
  EchoText(m, dice, author,
           {0x6b000000u + static_cast<unsigned>(index), "Re: Echo traffic", "Node"});
  return m;
}

// The known posters of a board with the tallies of the period so far. Every tenth has
// no address yet, so its next message's origin line is read.
std::vector<TallyPoster> KnownPosters(int board, Dice& dice) {
  std::vector<TallyPoster> posters;
  for (uint32_t slot = 0; slot < kLargestKnownPosters; ++slot) {
    const uint32_t author = AuthorOf(board, slot);
    const uint16_t posts = static_cast<uint16_t>(1 + dice.Next(40));
    posters.push_back({AuthorName(author), slot % 10 == 9 ? "" : AuthorAddress(author), posts,
                       static_cast<uint16_t>(2 * posts)});
  }
  return posters;
}

// The crowded board's authors: 9000 names built from syllables by the digits of their
// number; authors 0 to 799 are the regulars that every area's tally file knows, and
// three authors in ten write their name in capitals.
constexpr uint32_t kCrowdAuthors = 9000;
constexpr uint32_t kCrowdRegulars = 800;
constexpr int kCrowdDailyNew = 33;

std::string CrowdName(uint32_t author) {
  constexpr const char* kStarts[] = {"Al",   "Ber", "Car", "Dor", "El",
                                     "Fran", "Gun", "Hel", "Ing", "Jo"};
  constexpr const char* kEnds[] = {"an", "ette", "o", "ric", "a", "ulf", "is", "mund", "e", "hild"};
  constexpr const char* kStems[] = {"Wester", "Hol",  "Brink", "Sand", "Mar",
                                    "Oster",  "Lind", "Kalb",  "Ruh",  "Steen"};
  constexpr const char* kTails[] = {"mann", "berg", "hof",  "kamp", "strom",
                                    "feld", "er",   "stad", "ing"};
  std::string name = std::string(kStarts[author % 10]) + kEnds[(author / 10) % 10] + " " +
                     kStems[(author / 100) % 10] + kTails[(author / 1000) % 9];
  if (author % 10 < 3)
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

Message CrowdedBoardMessage(Dice& dice, int index, int areaCount) {
  Message m;
  // The same messages whatever the area count; the last few go to different areas, so
  // that a daily run finds one new message in each of as many areas.
  const uint32_t spread = dice.Next(kBoardCount);
  const int fromEnd = kLargestMessages - index;
  m.Board = static_cast<uint8_t>(
      1 + (fromEnd <= kCrowdDailyNew ? static_cast<uint32_t>(fromEnd - 1) * 6 : spread) %
              static_cast<uint32_t>(areaCount));
  const uint32_t author =
      dice.Next(100) < 45 ? dice.Next(kCrowdRegulars) : dice.Next(kCrowdAuthors);
  m.From = CrowdName(author);
  EchoText(m, dice, author, {0x6c000000u + static_cast<unsigned>(index), "Re: Busy echo", "Point"});
  return m;
}

// 1 to 200 as "001" to "200".
std::string ThreeDigits(int number) {
  std::string digits = std::to_string(number);
  return std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

}  // namespace

void WriteLargestBoard(const std::filesystem::path& folder, int areaCount) {
  Dice dice;
  Board board;
  board.Messages.reserve(kLargestMessages);
  for (int i = 0; i < kLargestMessages; ++i) board.Messages.push_back(LargestBoardMessage(dice, i));
  std::vector<AreaLine> areas;
  for (int area = 1; area <= areaCount; ++area) {
    areas.push_back({area, "Echo" + ThreeDigits(area)});
  }
  std::filesystem::create_directories(folder);
  WriteTestFolder(folder, TestConfig("Largest Board", "2:280/100", 740394), board, areas);
  WriteScanPointer(folder / "korvan.num", kLargestScanPointer);
  // Tally files carry the upper-case names a DOS run gives them.
  for (int area = 1; area <= areaCount; ++area) {
    WriteTallyFile(folder / "data" / ("ECHO" + ThreeDigits(area) + ".DAT"), 740394 + area % 7,
                   KnownPosters(area, dice));
  }
}

void WriteCrowdedBoard(const std::filesystem::path& folder, int areaCount) {
  Dice dice;
  Board board;
  board.Messages.reserve(kLargestMessages);
  for (int i = 0; i < kLargestMessages; ++i)
    board.Messages.push_back(CrowdedBoardMessage(dice, i, areaCount));
  std::vector<AreaLine> areas;
  for (int area = 1; area <= areaCount; ++area) areas.push_back({area, "Echo" + ThreeDigits(area)});
  std::filesystem::create_directories(folder);
  WriteTestFolder(folder, TestConfig("Crowded Board", "2:280/100", 740394), board, areas);
  WriteScanPointer(folder / "korvan.num", 0);
  // Every area knows the regulars; every tenth has no address yet.
  std::vector<TallyPoster> regulars;
  for (uint32_t author = 0; author < kCrowdRegulars; ++author) {
    const uint16_t posts = static_cast<uint16_t>(1 + dice.Next(40));
    regulars.push_back({CrowdName(author), author % 10 == 9 ? "" : AuthorAddress(author), posts,
                        static_cast<uint16_t>(2 * posts)});
  }
  for (int area = 1; area <= areaCount; ++area) {
    WriteTallyFile(folder / "data" / ("ECHO" + ThreeDigits(area) + ".DAT"), 740394 + area % 7,
                   regulars);
  }
}

}  // namespace fixture
