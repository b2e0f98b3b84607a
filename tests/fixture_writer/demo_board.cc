// The demo board: five areas, three dozen authors on their own systems, a few hundred
// messages with the usual kludges, tear lines, origin lines and SEEN-BY tails. Every
// choice comes from a fixed-seed generator, so the board is the same on every run.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"

namespace fixture {
namespace {

constexpr int kDemoMessages = 360;

// The generator of the board's choices (a 32-bit linear congruential generator).
struct Dice {
  uint32_t State = 20261201;
  uint32_t Next(uint32_t limit) {
    State = State * 1664525u + 1013904223u;
    return (State >> 8) % limit;
  }
};

// An author and the system they write from. OriginText is what the origin line shows;
// Zone/Net/Node is what the header carries (a point's boss node).
struct Author {
  const char* Name;
  const char* OriginText;
  uint16_t Zone, Net, Node;
  int Weight;  // how often they write
};

// Names that differ only in letter case belong to one person writing from one system.
constexpr std::array<Author, 36> kAuthors = {{
    {"Joe Miller", "Harbour City BBS (2:280/101)", 2, 280, 101, 9},
    {"JOE MILLER", "Harbour City BBS (2:280/101)", 2, 280, 101, 2},
    {"joe miller", "Harbour City BBS (2:280/101)", 2, 280, 101, 1},
    {"Sandra Keller", "The Lighthouse (Harbour City) (2:280/102)", 2, 280, 102, 7},
    {"SANDRA KELLER", "The Lighthouse (Harbour City) (2:280/102)", 2, 280, 102, 2},
    {"Pat O'Brien", "Emerald Isle Online (2:263/151@fidonet)", 2, 263, 151, 4},
    {"PAT O'BRIEN", "Emerald Isle Online (2:263/151@fidonet)", 2, 263, 151, 1},
    {"Pieter de Vries", "Polder Point (2:280/100.12)", 2, 280, 100, 5},
    {"Pieter De Vries", "Polder Point (2:280/100.12)", 2, 280, 100, 1},
    {"Greg Kowalski", "Lakeshore Exchange (1:106/2000)", 1, 106, 2000, 5},
    {"Mike O'Neill", "Bob's Place, Leeds UK - 2:250/300", 2, 250, 300, 4},
    {"Kees Jansen", "Real Board Test (2:280/100)", 2, 280, 100, 6},
    {"Anna Lindqvist", "Northern Lights ( 2:201/329 )", 2, 201, 329, 3},
    {"Bjorn Halvorsen", "Fjord Line BBS (2:211/37)", 2, 211, 37, 3},
    {"Francois Lefevre", "Le Minitel Perdu (2:320/200@fidonet.org)", 2, 320, 200, 3},
    {"J\x81rgen M\x81ller", "Schwarzwald Mailbox (2:246/1) FidoNet", 2, 246, 1, 3},
    {"Jose Munoz", "La Cantina (4:900/106)", 4, 900, 106, 2},
    {"Hiroshi Tanaka", "Sakura Net (6:720/300)", 6, 720, 300, 2},
    {"Bruce Ferguson", "Outback Online (3:633/260)", 3, 633, 260, 2},
    {"Linda Carter", "The (Really) Big Board of Seattle (WA) - now with 4 lines! (1:343/77)", 1,
     343, 77, 3},
    {"Tom Baker", "Gallifrey Station (1:234/56.7)", 1, 234, 56, 2},
    {"Wim Bakker", "Dike Watch (280/110)", 2, 280, 110, 2},
    {"Ruud Hendriks", "Tulip Tech (2:280/110)", 2, 280, 110, 3},
    {"Marco Rossi", "Via Appia BBS (2:332/505", 2, 332, 505, 2},
    {"Olga Petrova", "Volga Link (2:5020/1042)", 2, 5020, 1042, 2},
    {"Hans Vogel", "Hamburg Harbour Net (2:240/5832)", 2, 240, 5832, 3},
    {"Sarah Goldberg", "Brooklyn Bridge BBS (+1-718-555-0199) (1:278/230)", 1, 278, 230, 2},
    {"Alexander Maximilian von Hohenstein", "Burg Online (2:2433/1200)", 2, 2433, 1200, 2},
    {"Dave Thompson", "Modem Shack (1:3828/7)", 1, 3828, 7, 3},
    {"Erik van Dijk", "Real Board Test (2:280/100)", 2, 280, 100, 4},
    {"Ingrid Svensson", "Midnight Sun (2:203/0", 2, 203, 0, 1},
    {"Chris Walker", "Retro Corner (2:292/8)", 2, 292, 8, 2},
    {"Nina Novak", "Danube Data (2:512/50)", 2, 512, 50, 2},
    {"Paul Martin", "Harbour City BBS (2:280/101)", 2, 280, 101, 3},
    {"Rosa Jimenez", "Costa Brava Link (2:341/14)", 2, 341, 14, 1},
    {"Henk Visser", "Polder Point (2:280/102)", 2, 280, 102, 2},
}};

struct Area {
  uint8_t Board;
  const char* ListName;
  const char* Subject;
  bool Local;  // messages there carry no origin line as a rule
};

constexpr std::array<Area, 5> kAreas = {{
    {1, "General Chat", "Re: Weekend plans", false},
    {2, "Net_280 Announcements", "Nodelist update", false},
    {5, "Ham Radio & Antennas", "Re: 2m antenna", false},
    {7, "Sysop-Only #2", "Local matters", true},
    {20, "Pascal-Programming (TP/BP)", "Re: Pointers to records", false},
}};

constexpr std::array<const char*, 12> kSentences = {
    "I tried that last week and it worked fine here.",
    "Does anybody know where to find the newest nodelist?",
    "The weather has been terrible, so I spent the weekend soldering.",
    "My modem finally connects at full speed again after a new cable.",
    "Thanks for the tip, I will give it a try tonight.",
    "Please keep the quotes short, some of us pay by the minute.",
    "That reminds me of the old days with the acoustic coupler.",
    "I wrote a small unit for that, mail me if you want a copy.",
    "The echo has been quiet lately; let us change that.",
    "Remember the net meeting next Saturday in the harbour cafe.",
    "Good point, but the manual says otherwise on page twelve.",
    "Does this also work with the larger memory model?",
};

const Author& PickAuthor(Dice& dice) {
  int total = 0;
  for (const Author& a : kAuthors) total += a.Weight;
  int pick = static_cast<int>(dice.Next(static_cast<uint32_t>(total)));
  for (const Author& a : kAuthors) {
    if (pick < a.Weight) return a;
    pick -= a.Weight;
  }
  return kAuthors[0];
}

// A greeting, `lines` sentences and an empty line.
std::string BodyOfLines(Dice& dice, uint32_t lines) {
  std::string body = "Hello All,\r\r";
  for (uint32_t i = 0; i < lines; ++i) {
    body += kSentences[dice.Next(kSentences.size())];
    body += "\r";
  }
  return body + "\r";
}

std::string Body(Dice& dice) {
  // Mostly one or two blocks of text, sometimes up to about six.
  uint32_t lines = 2 + dice.Next(6) + (dice.Next(5) == 0 ? 4 + dice.Next(20) : 0);
  return BodyOfLines(dice, lines);
}

Message DemoMessage(Dice& dice, int index) {
  const Area& area = kAreas[dice.Next(kAreas.size())];
  const Author& author = PickAuthor(dice);
  Message m;
  m.Board = area.Board;
  m.From = author.Name;
  m.To = dice.Next(4) == 0 ? "Joe Miller" : "All";
  m.Subject = area.Subject;
  m.OriginZone = author.Zone;
  m.OriginNet = author.Net;
  m.OriginNode = author.Node;
  char msgid[64];
  std::snprintf(msgid, sizeof msgid, "MSGID: %u:%u/%u %08x", author.Zone, author.Net, author.Node,
                0x6a3f0000u + static_cast<unsigned>(index));
  m.Kludges = {msgid, "CHRS: IBMPC 2", "TZUTC: 0100"};
  m.Body = Body(dice);
  bool withOrigin = area.Local ? dice.Next(4) == 0 : dice.Next(14) != 0;
  m.TearLine = withOrigin || dice.Next(2) == 0 ? "--- " : "";
  if (withOrigin) m.OriginLine = std::string(" * Origin: ") + author.OriginText;
  if (withOrigin && dice.Next(4) == 0) {
    m.SeenBy = {"SEEN-BY: 280/100 101 102 110", "\x01PATH: 280/101 100"};
  }
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-26", 11 + index / 240, 1 + (index / 9) % 28);
  m.Date = date;
  return m;
}

// A message of the benchmark board: any of `areaCount` boards, any of `authorCount`
// authors, each on a system of their own. One or two blocks long (at most four short
// lines of body), so that even 32767 messages fit the 65536 blocks that the 16-bit
// FirstBlock can reach.
Message BenchmarkMessage(Dice& dice, int index, int areaCount, int authorCount) {
  Message m = DemoMessage(dice, index);
  m.Body = BodyOfLines(dice, 1 + dice.Next(4));
  uint32_t author = dice.Next(static_cast<uint32_t>(authorCount));
  uint16_t net = static_cast<uint16_t>(100 + author % 900);
  uint16_t node = static_cast<uint16_t>(1 + author / 900);
  char name[40];
  std::snprintf(name, sizeof name, dice.Next(8) == 0 ? "AUTHOR NUMBER %u" : "Author Number %u",
                author);
  m.Board = static_cast<uint8_t>(1 + dice.Next(static_cast<uint32_t>(areaCount)));
  m.From = name;
  m.OriginNet = net;
  m.OriginNode = node;
  if (!m.OriginLine.empty()) {
    m.OriginLine = " * Origin: Bench Board " + std::to_string(author) +
                   " (2:" + std::to_string(net) + "/" + std::to_string(node) + ")";
  }
  return m;
}

}  // namespace

void WriteBenchmarkBoard(const std::filesystem::path& folder, int messageCount, int areaCount) {
  Dice dice;
  Board board;
  const int authorCount = 4000;
  for (int i = 0; i < messageCount; ++i)
    board.Messages.push_back(BenchmarkMessage(dice, i, areaCount, authorCount));
  std::vector<AreaLine> areas;
  for (int area = 1; area <= areaCount; ++area) {
    char name[16];
    std::snprintf(name, sizeof name, "Echo%03d", area);
    areas.push_back({area, name});
  }
  std::filesystem::create_directories(folder);
  WriteTestFolder(folder, TestConfig("Bench Board", "2:280/100", 740394), board, areas);
}

void WriteDemoBoard(const std::filesystem::path& folder) {
  Dice dice;
  Board board;
  for (int i = 0; i < kDemoMessages; ++i) board.Messages.push_back(DemoMessage(dice, i));
  std::vector<AreaLine> areas;
  for (const Area& area : kAreas) areas.push_back({area.Board, area.ListName});
  std::filesystem::create_directories(folder);
  WriteTestFolder(folder, TestConfig("Demo Board", "2:280/100", 740394), board, areas);
}

}  // namespace fixture
