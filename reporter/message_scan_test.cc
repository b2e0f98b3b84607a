#include "reporter/message_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"
#include "reporter/origin_address.h"
#include "reporter/reporter_test_support.h"
#include "reporter/tally_files.h"
#include "shared/calendar.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"

namespace reporter {
namespace {

using test_support::MakeState;
using test_support::ScratchRun;
using test_support::SetCurrentArea;

// Number 0 leaves the numbering to the fixture writer: the four such messages of
// LaterAreasSeeTheSameHeaders end with number 4.
fixture::Message MessageFrom(std::string from, uint8_t board = 1, int16_t number = 0) {
  fixture::Message message;
  message.From = std::move(from);
  message.Board = board;
  message.Number = number;
  return message;
}

fixture::Message WithOrigin(fixture::Message message, const std::string& address) {
  message.OriginLine = " * Origin: A Board (" + address + ")";
  return message;
}

void WriteBase(const ScratchRun& run, const fixture::Board& board) {
  fixture::WriteMessageBase(run.Path / "msgbase", board);
}

// The base as the area loop opens it, once for all the areas of a run, with the areas
// already named.
MessageBase OpenBase(const RunState& state) {
  // The scan pointer, the /l switch and the configured address are also read at this moment;
  // changing them later has no effect on the headers held, so tests set them first.
  return OpenMessageBase(state.Config.MessageBasePath.Text(), CreditableHeadersOf(state));
}

// One area's scan over a base of its own.
void ScanOnce(RunState& state) {
  ShowScanRows(state);
  MessageBase base = OpenBase(state);
  ScanMessageBase(state, base);
  CloseMessageBase(base);
}

// The credited posts per record, "name:posts:blocks:address", in table order.
std::vector<std::string> Tallies(const RunState& state) {
  std::vector<std::string> lines;
  // Only the first PosterCount records belong to the area. One without an address ends in the bare
  // colon, as in "Ann:1:1:".
  for (size_t k = 0; k < CurrentAreaEntry(state).PosterCount; ++k) {
    const PosterRecord& record = state.Posters[k];
    lines.push_back(record.Name.Text() + ":" + std::to_string(record.Posts) + ":" +
                    std::to_string(record.TextBlocks) + ":" + record.Address.Text());
  }
  return lines;
}

TEST(IsNewMessageTest, SignedNumberAgainstUnsignedPointer) {
  struct Case {
    int16_t Number;
    uint16_t Pointer;
    bool New;
  };
  // -1 and 65535 have the same 16 bits, but widened to 32 bits they differ, and -1 stays below
  // every pointer. 32767 is the largest number a header can hold, so it is new only up to pointer
  // 32766.
  const Case cases[] = {
      {1, 0, true},         {0, 0, false},         {-1, 0, false},        {-32768, 0, false},
      {32767, 32766, true}, {32767, 32767, false}, {32767, 40000, false}, {-1, 65535, false},
      {500, 499, true},     {499, 499, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNewMessage(c.Number, c.Pointer), c.New)
        << "number " << c.Number << " pointer " << c.Pointer;
  }
}

TEST(ScanMessageBaseTest, CreditsOnlyNewMessagesOfTheAreasBoard) {
  ScratchRun run("scan-new");
  fixture::Board board;
  // Bob's -5 is below every pointer and Dan's board 2 belongs to no named area, so neither is
  // credited in any case. Pointer 2 drops Ann's 1 and leaves Eve's 3.
  board.Messages = {MessageFrom("Ann", 1, 1), MessageFrom("Bob", 1, -5),
                    MessageFrom("Cid", 1, 32767), MessageFrom("Dan", 2, 40),
                    MessageFrom("Eve", 1, 3)};
  WriteBase(run, board);
  struct Case {
    uint16_t Pointer;
    std::vector<std::string> Tallies;
  };
  const Case cases[] = {
      {0, {"Ann:1:1:", "Cid:1:1:", "Eve:1:1:"}},
      {2, {"Cid:1:1:", "Eve:1:1:"}},
      {32766, {"Cid:1:1:"}},
      {32767, {}},
      {65535, {}},
  };
  for (const Case& c : cases) {
    RunState state = MakeState();
    SetCurrentArea(state, 1, "General", 1);
    state.ScanPointer = c.Pointer;
    MessageBase base = OpenBase(state);
    ScanMessageBase(state, base);
    EXPECT_EQ(Tallies(state), c.Tallies) << "pointer " << c.Pointer;
    EXPECT_EQ(CurrentAreaEntry(state).MessageCount, c.Tallies.size());
    EXPECT_EQ(state.RunMessageTotal, c.Tallies.size());
    // The last header of the file, whatever its board, is what the run remembers.
    EXPECT_EQ(LastMessageNumber(base, c.Pointer), 3);
  }
}

TEST(ScanMessageBaseTest, LocalPostersFilterComparesNetAndNodeOnly) {
  ScratchRun run("scan-local");
  fixture::Board board;
  auto from = [](std::string name, uint16_t zone, uint16_t net, uint16_t node) {
    fixture::Message message = MessageFrom(std::move(name));
    message.OriginZone = zone;
    message.OriginNet = net;
    message.OriginNode = node;
    return message;
  };
  board.Messages = {from("Here", 2, 280, 100), from("OtherZone", 1, 280, 100),
                    from("NextNode", 2, 280, 101), from("OtherNet", 2, 281, 100)};
  WriteBase(run, board);
  struct Case {
    std::string NetAddress;
    bool Local;
    std::vector<std::string> Tallies;
  };
  // "()" parses to net 0 and node 0, which none of the four messages carries, so /l leaves nobody.
  // Without /l the address plays no part. OtherZone passes with Here because the zone is not
  // compared.
  const Case cases[] = {
      {"2:280/100", true, {"Here:1:1:", "OtherZone:1:1:"}},
      {"(2:280/101)", true, {"NextNode:1:1:"}},
      {"2:280/100", false, {"Here:1:1:", "OtherZone:1:1:", "NextNode:1:1:", "OtherNet:1:1:"}},
      {"()", false, {"Here:1:1:", "OtherZone:1:1:", "NextNode:1:1:", "OtherNet:1:1:"}},
      {"()", true, {}},
  };
  for (const Case& c : cases) {
    RunState state = MakeState(fixture::TestConfig("Test Board", c.NetAddress));
    state.LocalPostersOnly = c.Local;
    SetCurrentArea(state, 1, "General", 1);
    ScanOnce(state);
    EXPECT_EQ(Tallies(state), c.Tallies) << c.NetAddress << (c.Local ? " /l" : "");
  }
}

TEST(ScanMessageBaseTest, AuthorsMatchWithoutRegardToCaseAndKeepTheFirstAddress) {
  ScratchRun run("scan-case");
  fixture::Board board;
  fixture::Message longer = MessageFrom("JOE MILLER");
  longer.Body = std::string(300, 'x') + "\r";   // two blocks
  // The three Joe Millers share one record with 1 + 2 + 1 = 4 blocks. The first brings no address,
  // the second fills in 1:234/56, and the third's 2:280/101 is passed over. Case is ignored for
  // plain letters only: byte 84 matches itself, while 8E is another byte and so another author.
  board.Messages = {MessageFrom("Joe Miller"),  // no origin line: no address yet
                    WithOrigin(longer, "1:234/56"),
                    WithOrigin(MessageFrom("joe miller"), "2:280/101"),
                    WithOrigin(MessageFrom("J\x84rgen"), "2:280/102"),
                    MessageFrom("J\x8Ergen"),  // capital umlaut: another author
                    WithOrigin(MessageFrom("j\x84RGEN"), "9:9/9")};
  WriteBase(run, board);
  RunState state = MakeState();
  SetCurrentArea(state, 1, "General", 1);
  ScanOnce(state);
  EXPECT_EQ(Tallies(state),
            (std::vector<std::string>{"Joe Miller:3:4:1:234/56", "J\x84rgen:2:2:2:280/102",
                                      "J\x8Ergen:1:1:"}));
  EXPECT_EQ(CurrentAreaEntry(state).MessageCount, 6);
  EXPECT_EQ(CurrentAreaEntry(state).PosterCount, 3);
}

TEST(ScanMessageBaseTest, LoadedRecordsDifferingOnlyInCaseAreEachCredited) {
  ScratchRun run("scan-twins");
  fixture::Board board;
  board.Messages = {WithOrigin(MessageFrom("SANDRA KELLER"), "2:280/5")};
  WriteBase(run, board);
  // The two numbers after each address are posts and text blocks. The posts add up to 4, which
  // loading puts into the area's and the run's totals before the scan starts.
  fixture::WriteTallyFile(
      run.Path / "data" / "GENERAL.DAT", 740000,
      {{"Sandra Keller", "", 2, 4}, {"Other", "1:1/1", 1, 1}, {"sandra keller", "2:2/2", 1, 3}});
  RunState state = MakeState();
  SetCurrentArea(state, 1, "General", 1);
  LoadTallyFile(state);
  ScanOnce(state);
  EXPECT_EQ(Tallies(state),
            (std::vector<std::string>{"Sandra Keller:3:5:2:280/5", "Other:1:1:1:1/1",
                                      "sandra keller:2:4:2:2/2"}));
  // The single message adds 2, once for each twin; only the twin without an address takes 2:280/5.
  EXPECT_EQ(CurrentAreaEntry(state).MessageCount, 4 + 2);
  EXPECT_EQ(state.RunMessageTotal, 4 + 2);
}

TEST(ScanMessageBaseTest, FullTableHandsRecord1024ToEachNewcomer) {
  ScratchRun run("scan-full");
  std::vector<fixture::TallyPoster> posters;
  for (int k = 1; k <= kPosterCapacity; ++k) {
    posters.push_back({"Poster " + std::to_string(k), "1:1/" + std::to_string(k), 1, 1});
  }
  fixture::WriteTallyFile(run.Path / "data" / "BIG.DAT", 740000, posters);
  fixture::Board board;
  board.Messages = {WithOrigin(MessageFrom("Newcomer"), "2:280/7"), MessageFrom("POSTER 5"),
                    MessageFrom("Poster 1024"), MessageFrom("Newcomer")};
  WriteBase(run, board);
  RunState state = MakeState();
  SetCurrentArea(state, 1, "Big", 1);
  LoadTallyFile(state);
  ScanOnce(state);
  const AreaEntry& area = CurrentAreaEntry(state);
  EXPECT_EQ(area.PosterCount, kPosterCapacity);
  EXPECT_EQ(state.Posters[4].Posts, 2);
  // "Poster 1024" lost its record to Newcomer, so it came back as a newcomer itself and
  // took record 1024 again; the second Newcomer message then found no record either.
  const PosterRecord& last = state.Posters[kPosterCapacity - 1];
  EXPECT_EQ(last.Name.Text(), "Newcomer");
  EXPECT_EQ(last.Posts, 1);
  // The first Newcomer message brought an address, but that record was given away since. The last
  // one has no origin line, and nothing of the former holder's address remains.
  EXPECT_EQ(last.Address.Text(), "");
  // 1024 loaded posts and four messages: the totals keep the posts of authors who lost their
  // record.
  EXPECT_EQ(area.MessageCount, kPosterCapacity + 4);
  EXPECT_EQ(con::RowText(19).substr(0, 31), "Area 1 Number of posters = 1024");
}

// The poster row is written once for a full table's newcomers; each area's scan writes
// it again after its rows were cleared, full table or not.
TEST(ScanMessageBaseTest, EachAreaShowsItsPosterCountWithAFullTable) {
  ScratchRun run("scan-full-rows");
  std::vector<fixture::TallyPoster> posters;
  for (int k = 1; k <= kPosterCapacity; ++k) posters.push_back({"P" + std::to_string(k), "", 1, 1});
  fixture::WriteTallyFile(run.Path / "data" / "ONE.DAT", 740000, posters);
  fixture::WriteTallyFile(run.Path / "data" / "TWO.DAT", 740000, posters);
  posters.pop_back();
  fixture::WriteTallyFile(run.Path / "data" / "FILL.DAT", 740000, posters);
  fixture::Board board;
  for (uint8_t area = 1; area <= 3; ++area)
    for (int k = 0; k < 3; ++k)
      board.Messages.push_back(MessageFrom("New " + std::to_string(k), area));
  WriteBase(run, board);
  RunState state = MakeState();
  const std::vector<std::string> areas = {"One", "Two", "Fill"};  // area n on board n
  for (int n = 3; n >= 1; --n) SetCurrentArea(state, n, areas[size_t(n) - 1], uint16_t(n));
  for (int n = 1; n <= 3; ++n) {
    SetCurrentArea(state, n, areas[size_t(n) - 1], uint16_t(n));
    LoadTallyFile(state);
    ScanOnce(state);
    EXPECT_EQ(CurrentAreaEntry(state).PosterCount, kPosterCapacity) << n;
    EXPECT_EQ(con::RowText(19).substr(0, 31),
              "Area " + std::to_string(n) + " Number of posters = 1024")
        << n;
  }
}

TEST(ScanMessageBaseTest, ShowsTheAreaAndTheBoardNumberWithThePosterCount) {
  ScratchRun run("scan-rows");
  std::vector<fixture::TallyPoster> posters;
  for (int k = 1; k <= 11; ++k) posters.push_back({"Poster " + std::to_string(k), "", 1, 1});
  fixture::WriteTallyFile(run.Path / "data" / "SEVEN.DAT", 740000, posters);
  fixture::Board board;
  board.Messages = {MessageFrom("Someone New", 7)};
  WriteBase(run, board);
  RunState state = MakeState();
  SetCurrentArea(state, 3, "Seven", 7);  // third in the table, board 7
  LoadTallyFile(state);
  ScanOnce(state);
  // 10 blanks, the 14 characters of "Scanning Seven" and 56 blanks make the full row of 80.
  EXPECT_EQ(con::RowText(17), std::string("          Scanning Seven") + std::string(56, ' '));
  EXPECT_EQ(con::RowText(19).substr(0, 30), "Area 7 Number of posters = 12 ");
  // Position 29 is the blank after "12"; from there on the row must hold nothing of an earlier
  // text.
  EXPECT_EQ(con::RowText(19).find_first_not_of(' ', 29), std::string::npos);
}

TEST(ScanMessageBaseTest, CountersWrapAt16Bits) {
  ScratchRun run("scan-wrap");
  fixture::WriteTallyFile(run.Path / "data" / "WRAP.DAT", 740000,
                          {{"Busy", "1:1/1", 65535, 65535}});
  fixture::Board board;
  fixture::Message message = MessageFrom("busy");
  message.Body = std::string(600, 'y') + "\r";  // three blocks
  board.Messages = {message};
  WriteBase(run, board);
  RunState state = MakeState();
  state.RunMessageTotal = 65535;  // earlier areas' messages
  SetCurrentArea(state, 2, "Wrap", 1);
  LoadTallyFile(state);
  ScanOnce(state);
  EXPECT_EQ(state.Posters[0].Posts, 0);
  // 65535 + 3 is 65538, which leaves 2 in 16 bits.
  EXPECT_EQ(state.Posters[0].TextBlocks, 2);
  EXPECT_EQ(CurrentAreaEntry(state).MessageCount, 0);
  // The sum is 131071, or 65535 in 16 bits: the 65535 loaded posts take the total to 65534, and
  // the message adds 1.
  EXPECT_EQ(state.RunMessageTotal, static_cast<uint16_t>(65535 + 65535 + 1));
}

TEST(ScanMessageBaseTest, LaterAreasSeeTheSameHeaders) {
  ScratchRun run("scan-areas");
  fixture::Board board;
  board.Messages = {MessageFrom("Ann", 1), MessageFrom("Bob", 2), MessageFrom("Cid", 1),
                    MessageFrom("Dan", 2)};
  WriteBase(run, board);
  RunState state = MakeState();
  // Area 2 has to be named before the base is opened, or its board's headers would not be held.
  // The second call then makes area 1 current for the first scan.
  SetCurrentArea(state, 2, "Two", 2);
  SetCurrentArea(state, 1, "One", 1);
  MessageBase base = OpenBase(state);
  ScanMessageBase(state, base);
  EXPECT_EQ(Tallies(state), (std::vector<std::string>{"Ann:1:1:", "Cid:1:1:"}));
  // A scan writes only the records it credits and does not clear the table, so area 1's records
  // are wiped here.
  for (PosterRecord& record : state.Posters) record = PosterRecord{};
  SetCurrentArea(state, 2, "Two", 2);
  // The first scan has closed MSGHDR.BBS; this one lives on the headers in memory, and its
  // FinishHeaderFile call returns at once.
  ScanMessageBase(state, base);
  EXPECT_EQ(Tallies(state), (std::vector<std::string>{"Bob:1:1:", "Dan:1:1:"}));
  EXPECT_EQ(state.RunMessageTotal, 4);
  EXPECT_EQ(LastMessageNumber(base, 0), 4);
}

// Runs of one date, a date back again, dates of no day and a date of other bytes: each
// header keeps the day and hour its own strings give.
TEST(ScanMessageBaseTest, HeadersKeepTheDayAndHourOfTheirOwnStrings) {
  ScratchRun run("scan-stamps");
  struct Stamp {
    const char* Date;
    const char* Time;
    int32_t Day;
    int8_t Hour;
  };
  const int32_t first = shared::DayNumber(2026, 12, 1);
  const int32_t second = shared::DayNumber(2026, 12, 2);
  const std::vector<Stamp> stamps = {
      {"12-01-26", "10:00", first, 10}, {"12-01-26", "23:59", first, 23},
      {"12-02-26", "00:00", second, 0}, {"12-01-26", "24:00", first, -1},
      {"02-30-26", "09:30", 0, 9},      {"02-30-26", "09:30", 0, 9},
      {"12-01-26", "1:00", first, -1},  {"12/01/26", "11:00", 0, 11},
      {"12-01-2", "11:00", 0, 11},      {"12-02-26", "12:00", second, 12},
  };
  fixture::Board board;
  for (const Stamp& stamp : stamps) {
    fixture::Message message = MessageFrom("Ann");
    message.Date = stamp.Date;
    message.Time = stamp.Time;
    board.Messages.push_back(message);
  }
  WriteBase(run, board);
  RunState state = MakeState();
  SetCurrentArea(state, 1, "One", 1);
  MessageBase base = OpenBase(state);
  ASSERT_EQ(base.Headers.size(), stamps.size());
  for (size_t k = 0; k < stamps.size(); ++k) {
    EXPECT_EQ(base.Headers[k].Day, stamps[k].Day) << k;
    EXPECT_EQ(base.Headers[k].Hour, stamps[k].Hour) << k;
  }
  CloseMessageBase(base);
}

TEST(ScanMessageBaseTest, AnEmptyHeaderFileKeepsTheLoadedPointer) {
  ScratchRun run("scan-empty");
  WriteBase(run, fixture::Board{});
  RunState state = MakeState();
  SetCurrentArea(state, 1, "One", 1);
  MessageBase base = OpenBase(state);
  ScanMessageBase(state, base);
  // Without a whole header there is no last number, so the pointer passed in comes back unchanged.
  EXPECT_EQ(LastMessageNumber(base, 42), 42);
  EXPECT_EQ(CurrentAreaEntry(state).PosterCount, 0);
}

using ScanStopTest = ::testing::Test;
using suite_test::ExpectStop;

TEST(ScanStopTest, IncompleteLastHeaderStopsAfterTheWholeHeaders) {
  ScratchRun run("scan-partial");
  fixture::Board board;
  board.Messages = {MessageFrom("Ann"), MessageFrom("Bob")};
  WriteBase(run, board);
  std::vector<uint8_t> headers = suite_test::ReadBytes(run.Path / "msgbase" / "MSGHDR.BBS");
  // One byte short of two headers: the division in ReadHeaders gives one whole header, Ann's, and
  // FinishHeaderFile then fails to read a full second one.
  headers.resize(headers.size() - 1);
  fixture::WriteBytes(run.Path / "msgbase" / "MSGHDR.BBS", headers);
  RunState state = MakeState();
  SetCurrentArea(state, 1, "One", 1);
  // Opening takes the whole headers; the first scan, at its end, meets the cut one.
  MessageBase base = OpenBase(state);
  ExpectStop(100, [&] { ScanMessageBase(state, base); });
}

TEST(ScanStopTest, TextBlockBeyondTheEndStopsWhenItsMessageIsCredited) {
  ScratchRun run("scan-beyond");
  fixture::Board board;
  fixture::Message damaged = MessageFrom("Bob", 2);
  // The text file holds two short messages, so block 999 is far past its end. The header itself is
  // whole and is held at opening without a stop.
  damaged.StoredFirstBlock = 999;
  board.Messages = {MessageFrom("Ann", 1), damaged};
  WriteBase(run, board);
  // Board 1 never reaches the damaged header.
  RunState state = MakeState();
  SetCurrentArea(state, 2, "Two", 2);
  SetCurrentArea(state, 1, "One", 1);
  MessageBase base = OpenBase(state);
  ScanMessageBase(state, base);
  EXPECT_EQ(Tallies(state), (std::vector<std::string>{"Ann:1:1:"}));
  // Bob has no record in the fresh table, so crediting him goes on to his origin address and with
  // it to block 999.
  state.Posters.assign(kPosterCapacity, PosterRecord{});
  SetCurrentArea(state, 2, "Two", 2);
  ExpectStop(100, [&] { ScanMessageBase(state, base); });
}

// MSGTXT.BBS is read in windows of kOriginWindowBlocks. A filler in front puts a message whose
// origin marker is split over its two blocks just before, across and just after the
// first window edge; behind it come messages of 1 to 8 blocks, their origin lines at
// every place of their last two blocks. All of them on the area's board fill the
// windows, which are read whole; one in 32 leaves them sparse, and each credited
// message's blocks are read on their own. Each address credited is the one a direct
// read of the message's blocks gives.
TEST(ScanMessageBaseTest, OriginAddressesAcrossWindowEdgesAreThoseOfDirectReads) {
  ScratchRun run("scan-windows");
  std::mt19937 random(4096);
  for (int spread : {1, 32}) {
    constexpr size_t kEdge = kOriginWindowBlocks;
    for (size_t filler : {kEdge - 3, kEdge - 2, kEdge - 1, kEdge, size_t{1}}) {
      fixture::Board board;
      fixture::Message first = MessageFrom("Filler", 2);
      first.RawText = std::string(filler * 255, 'f');
      board.Messages.push_back(first);
      fixture::Message split = MessageFrom("Author 0");
      split.RawText = std::string(250, 'x') + " * Or" + "igin: Split (2:280/77)\r";
      board.Messages.push_back(split);
      for (int k = 1; k < 1000; ++k) {
        fixture::Message message =
            MessageFrom("Author " + std::to_string(k), k % spread == 0 ? 1 : 2);
        const std::string origin =
            " * Origin: Board " + std::to_string(k) + " (2:" + std::to_string(k) + "/1)\r";
        const size_t length = std::uniform_int_distribution<size_t>(1, 8 * 255)(random);
        message.RawText =
            std::string(length > origin.size() ? length - origin.size() : 0, 'x') + origin;
        board.Messages.push_back(message);
      }
      WriteBase(run, board);
      RunState state = MakeState();
      SetCurrentArea(state, 1, "General", 1);
      MessageBase base = OpenBase(state);
      ScanMessageBase(state, base);
      const std::string label =
          "spread " + std::to_string(spread) + ", filler " + std::to_string(filler);
      // The filler, on board 2, is not kept: the split message is the first header held.
      ASSERT_EQ(base.Headers[0].FirstBlock, filler) << label;
      ASSERT_EQ(base.Headers.size(), 1 + 999 / spread) << label;
      EXPECT_EQ(state.Posters[0].Address.Text(), "2:280/77") << label;
      MessageText direct = OpenMessageText(state.Config.MessageBasePath.Text());
      size_t found = 0;
      for (uint32_t position = 0; position < base.Headers.size(); ++position) {
        const BaseHeader& header = base.Headers[position];
        const PosterRecord& record = state.Posters[position];
        ASSERT_EQ(record.Name.Text(), std::string(AuthorAt(base, position))) << label;
        std::string expected = ExtractOriginAddress(direct, header.FirstBlock, header.BlockCount);
        expected.resize(std::min<size_t>(expected.size(), 25));
        EXPECT_EQ(record.Address.Text(), expected) << label << " at " << position;
        found += !expected.empty();
      }
      EXPECT_GT(found, base.Headers.size() * 9 / 10) << label;
      CloseMessageText(direct);
      CloseMessageBase(base);
    }
  }
}

// A base of six windows (512 messages to a window) whose messages alternate between
// boards 1 and 2: in the first
// two thirds 700 authors write again and again, in the last third every message is by a
// newcomer; each author always writes from the address of their number. Only the first
// windows and the last third hold messages asked for, so, whatever the areas' boards,
// five windows are read whole, each once, and no message on its own; with one area only
// the addresses asked for are taken; every area credits the right ones.
TEST(ScanMessageBaseTest, EachWindowIsReadOnceAndOnlyWhatMayBeAskedIsTaken) {
  ScratchRun run("scan-lazy-windows");
  fixture::Board board;
  for (int k = 0; k < 3000; ++k) {
    const int author = k < 2000 ? k % 700 : k;
    fixture::Message message = MessageFrom((k < 2000 ? "Author " : "New ") + std::to_string(author),
                                           static_cast<uint8_t>(1 + k % 2));
    const std::string origin = " * Origin: Board (2:" + std::to_string(author) + "/1)\r";
    message.RawText = std::string(kOriginWindowBlocks / 512 * 255 - origin.size(), 'x') + origin;
    board.Messages.push_back(message);
  }
  WriteBase(run, board);
  struct Case {
    const char* Label;
    std::vector<uint16_t> Boards;  // of areas 1, 2, ...
    size_t Found;                  // addresses taken from the windows; 0: not checked
  };
  const std::vector<Case> cases = {
      {"one area", {1}, 850},
      {"two boards", {1, 2}, 0},
      {"a board scanned twice", {1, 2, 1}, 0},
      {"the second board first", {2, 1}, 0},
  };
  for (const Case& c : cases) {
    RunState state = MakeState();
    for (size_t n = c.Boards.size(); n >= 1; --n)
      SetCurrentArea(state, static_cast<int>(n), "Area " + std::to_string(n), c.Boards[n - 1]);
    MessageBase base = OpenBase(state);
    for (size_t n = 1; n <= c.Boards.size(); ++n) {
      for (PosterRecord& record : state.Posters) record = PosterRecord{};
      SetCurrentArea(state, static_cast<int>(n), "Area " + std::to_string(n), c.Boards[n - 1]);
      ScanMessageBase(state, base);
      ASSERT_EQ(CurrentAreaEntry(state).PosterCount, 850) << c.Label << ", area " << n;
      for (size_t k = 0; k < 850; ++k) {
        const std::string name = state.Posters[k].Name.Text();
        EXPECT_EQ(state.Posters[k].Address.Text(), "2:" + name.substr(name.find(' ') + 1) + "/1")
            << c.Label << ", area " << n << ", " << name;
      }
    }
    const OriginCache& origins = base.Origins;
    ASSERT_EQ(origins.WindowTaken.size(), 6u) << c.Label;
    EXPECT_EQ(origins.WholeWindowReads, 5u) << c.Label;
    EXPECT_EQ(origins.MessageReads, 0u) << c.Label;
    if (c.Found != 0) {
      const auto found =
          std::count_if(origins.Length.begin(), origins.Length.end(), [](uint8_t n) { return n; });
      EXPECT_EQ(static_cast<size_t>(found), c.Found) << c.Label;
    }
    CloseMessageBase(base);
  }
}

}  // namespace
}  // namespace reporter
