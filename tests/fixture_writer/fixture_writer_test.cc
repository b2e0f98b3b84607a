// The fixture writer's files, checked byte by byte at their offsets, and RunProgram.
#include "tests/fixture_writer/fixture_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/host/ascii_case.h"
#include "tests/fixture_writer/raw_bytes.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace fixture {
namespace {

namespace fs = std::filesystem;

// `offset` counts bytes, not fields, and nothing here checks it against the size. The tests assert
// the size of a file image first, so a short file fails there and not in a read past the end.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
  return raw::Get16(bytes.data(), offset);
}
// A string field is a length byte followed by that many characters. Padding behind the text is
// therefore not compared, and neither is the width of the field.
std::string Text(const std::vector<uint8_t>& bytes, size_t offset) {
  return std::string(reinterpret_cast<const char*>(&bytes[offset + 1]), bytes[offset]);
}

// RawText bypasses the kludges, body and tear line, so the stored text has exactly the length a
// test picks. An empty string still counts as set and gives a message without text.
Message WithText(std::string text, uint8_t board = 1) {
  Message m;
  m.RawText = std::move(text);
  m.Board = board;
  return m;
}

TEST(FixtureWriterTest, TextIsSplitIntoFullBlocksAndALastOne) {
  // The lengths sit on both sides of each block boundary. 256 characters need a second block
  // holding 1, while 510 fill two blocks exactly and must not gain an empty third. No text means
  // no block at all.
  struct {
    size_t Length;
    size_t Blocks;
    size_t LastLength;
  } cases[] = {{1, 1, 1}, {255, 1, 255}, {256, 2, 1}, {510, 2, 255}, {511, 3, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    std::string text;
    // The letters repeat every 26 characters, which does not divide 255, so neighbouring blocks
    // start at different letters and a swapped or repeated block shows up in the joined text.
    for (size_t i = 0; i < c.Length; ++i) text += static_cast<char>('a' + i % 26);
    Board board;
    // The one-block neighbours make a wrong split visible: "first" takes block 0, the text under
    // test starts at block 1, and "after" must land right behind it.
    board.Messages = {WithText("first"), WithText(text), WithText("after")};
    std::vector<uint8_t> headers = EncodeHeaders(board);
    std::vector<uint8_t> blocks = EncodeTextBlocks(board);
    SCOPED_TRACE(c.Length);
    ASSERT_EQ(blocks.size(), (2 + c.Blocks) * 256);
    // This holds for the empty text too: its FirstBlock is 1 with a BlockCount of 0, and "after"
    // then has the same FirstBlock.
    EXPECT_EQ(Word(headers, 187 + 8), 1);          // FirstBlock
    EXPECT_EQ(Word(headers, 187 + 10), c.Blocks);  // BlockCount
    EXPECT_EQ(Word(headers, 2 * 187 + 8), 1 + c.Blocks);
    std::string joined;
    for (size_t b = 1; b <= c.Blocks; ++b) {
      EXPECT_EQ(blocks[b * 256], b < c.Blocks ? 255 : c.LastLength);
      joined += Text(blocks, b * 256);
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(Text(blocks, (1 + c.Blocks) * 256), "after");
  }
}

TEST(FixtureWriterTest, HeaderFieldsAreFilled) {
  Message m;
  m.Number = 42;
  m.Board = 45;
  m.From = "Pat O'Brien";
  m.To = "Sandra Keller";
  m.Subject = "Re: Antennas";
  m.OriginZone = 1;
  m.OriginNet = 343;
  m.OriginNode = 77;
  Board board;
  // The second message keeps Number 0, which asks the writer to count on from 42.
  board.Messages = {m, Message{}};
  std::vector<uint8_t> h = EncodeHeaders(board);
  ASSERT_EQ(h.size(), 2 * 187u);
  EXPECT_EQ(Word(h, 0), 42);
  EXPECT_EQ(Word(h, 187), 43);  // numbered on from the one before
  EXPECT_EQ(Word(h, 16), 343);
  EXPECT_EQ(Word(h, 18), 77);
  EXPECT_EQ(h[21], 1);
  EXPECT_EQ(h[24], 0x60);
  EXPECT_EQ(h[26], 45);
  // Only the length of the time is checked, since an empty Time is derived from the message's
  // place. The string offsets follow from the widths: 27 + 1 + 5 = 33 for the date, 33 + 1 + 8 =
  // 42 for the addressee, then 36 bytes for each name.
  EXPECT_EQ(Text(h, 27).size(), 5u);
  EXPECT_EQ(Text(h, 33), "12-01-26");
  EXPECT_EQ(Text(h, 42), "Sandra Keller");
  EXPECT_EQ(Text(h, 78), "Pat O'Brien");
  EXPECT_EQ(Text(h, 114), "Re: Antennas");
}

TEST(FixtureWriterTest, MessageTextPieces) {
  Message m;
  m.Kludges = {"MSGID: 2:280/100 1"};
  m.Body = "Hi.\r";
  m.OriginLine = " * Origin: Test (2:280/100)";
  m.SeenBy = {"SEEN-BY: 280/100"};
  // The tear line comes from the default of Message, not from this test. Body brings its own "\r",
  // so the writer must not add another one after it.
  EXPECT_EQ(MessageText(m),
            "\x01MSGID: 2:280/100 1\rHi.\r--- \r * Origin: Test (2:280/100)\rSEEN-BY: 280/100\r");
}

TEST(FixtureWriterTest, MessageInfoCountsTheBoardsAndTakesOverrides) {
  Board board;
  // Numbering continues from the 500 set below, giving 500 to 503. Board 0 has no slot among the
  // 200 counts, so its message shows up in the total of 4 and in no board count.
  board.Messages = {WithText("a", 1), WithText("b", 200), WithText("c", 1), WithText("d", 0)};
  board.Messages[0].Number = 500;
  std::vector<uint8_t> info = EncodeMessageInfo(board);
  // Three words for low, high and total, then 200 board counts: 6 + 2 * 200 = 406. Board b is at 6
  // + 2 * (b - 1), which puts board 200 in the last word, at 404.
  ASSERT_EQ(info.size(), 406u);
  EXPECT_EQ(Word(info, 0), 500);
  EXPECT_EQ(Word(info, 2), 503);
  EXPECT_EQ(Word(info, 4), 4);
  EXPECT_EQ(Word(info, 6), 2);            // board 1
  EXPECT_EQ(Word(info, 6 + 2 * 199), 1);  // board 200
  board.LowMessage = 7;
  board.MessageTotal = 9;
  // The stored values replace what the header of this message says and nothing else. Its text
  // block is still written, so the next message keeps FirstBlock 2 and the text file keeps four
  // blocks.
  board.Messages[1].StoredBlockCount = 0;
  board.Messages[1].StoredFirstBlock = 60000;
  info = EncodeMessageInfo(board);
  EXPECT_EQ(Word(info, 0), 7);
  EXPECT_EQ(Word(info, 4), 9);
  std::vector<uint8_t> h = EncodeHeaders(board);
  EXPECT_EQ(Word(h, 187 + 8), 60000);
  EXPECT_EQ(Word(h, 187 + 10), 0);
  EXPECT_EQ(Word(h, 2 * 187 + 8), 2);  // the blocks are still written in order
  EXPECT_EQ(EncodeTextBlocks(board).size(), 4 * 256u);
}

TEST(FixtureWriterTest, SmallFiles) {
  fs::path folder = suite_test::MakeScratchFolder("fixture-small");
  WriteScanPointer(folder / "korvan.num", 499);
  // 499 is 0x01F3, stored with the low byte first.
  EXPECT_EQ(suite_test::ReadBytes(folder / "korvan.num"), (std::vector<uint8_t>{0xF3, 0x01}));
  WriteTallyFile(folder / "GENERALC.DAT", 740394, {{"Joe Miller", "2:280/101", 3, 7}});
  std::vector<uint8_t> tally = suite_test::ReadBytes(folder / "GENERALC.DAT");
  // A four-byte period start and one record of 66 bytes. Within the record the name is at 0, the
  // address at 36, the posts at 62 and the text blocks at 64, hence 40, 66 and 68 in the file.
  ASSERT_EQ(tally.size(), 70u);
  // The shift binds tighter than the OR, so the second word forms the upper half: 11 * 65536 +
  // 19498 = 740394.
  EXPECT_EQ(Word(tally, 0) | Word(tally, 2) << 16, 740394);
  EXPECT_EQ(Text(tally, 4), "Joe Miller");
  EXPECT_EQ(Text(tally, 40), "2:280/101");
  EXPECT_EQ(Word(tally, 66), 3);
  EXPECT_EQ(Word(tally, 68), 7);
  WriteMessagesRa(folder / "MESSAGES.RA", {"General Chat", "", "Sysop"});
  std::vector<uint8_t> ra = suite_test::ReadBytes(folder / "MESSAGES.RA");
  ASSERT_EQ(ra.size(), 25600u);
  EXPECT_EQ(Text(ra, 0), "General Chat");
  // An unused board keeps its whole 128-byte record with a name length of 0, so the next name
  // stays at 256.
  EXPECT_EQ(ra[128], 0);
  EXPECT_EQ(Text(ra, 256), "Sysop");
  // 1000 bytes are seven whole records and 104 bytes of the eighth, so the size has to be taken as
  // given and not rounded to records.
  WriteMessagesRa(folder / "SHORT.RA", {"A"}, 1000);
  EXPECT_EQ(suite_test::ReadBytes(folder / "SHORT.RA").size(), 1000u);
  WriteAreaList(folder / "AREAS.BBS", {{1, "General Chat"}, {45, "Sysop-Only #2"}});
  std::vector<uint8_t> list = suite_test::ReadBytes(folder / "AREAS.BBS");
  std::string text(list.begin(), list.end());
  // The leading line end ties the first area to the start of a line, and the single search string
  // proves that the two areas follow each other directly.
  EXPECT_NE(text.find("\r\n1 General Chat\r\n45 Sysop-Only #2\r\n"), std::string::npos);
  fs::remove_all(folder);
}

// What a written message base holds, read back byte by byte.
struct BaseFacts {
  size_t Headers = 0;
  // A board gets an entry when its first message is met, so the size of the map is the number of
  // boards in use.
  std::map<int, int> PerBoard;
  // Both sets are filled from the same headers. Names that differ only in case are separate in
  // Names and merge in FoldedNames, so the difference in size counts the extra spellings.
  std::set<std::string> Names, FoldedNames;
  size_t WithoutOrigin = 0;
};

// Reads `base` and fails the test wherever its files disagree: numbers 1 to n in file
// order, MSGINFO.BBS totals and board counts as the headers give them, every message's
// blocks following the previous message's, full blocks of 255 before a shorter last one.
void ReadConsistentBase(const fs::path& base, BaseFacts& facts) {
  // An ASSERT leaves just this function, which is why it returns void and hands its results out
  // through `facts`. The calling test goes on with whatever was filled in up to then.
  std::vector<uint8_t> info = suite_test::ReadBytes(base / "MSGINFO.BBS");
  std::vector<uint8_t> h = suite_test::ReadBytes(base / "MSGHDR.BBS");
  std::vector<uint8_t> t = suite_test::ReadBytes(base / "MSGTXT.BBS");
  ASSERT_EQ(info.size(), 406u);
  ASSERT_EQ(h.size() % 187, 0u);
  facts.Headers = h.size() / 187;
  // The lowest number is expected to be 1, so this check suits boards that hold at least one
  // message and number from the start.
  EXPECT_EQ(Word(info, 0), 1);
  EXPECT_EQ(Word(info, 2), facts.Headers);
  EXPECT_EQ(Word(info, 4), facts.Headers);
  // The block where the next message must begin. It is wider than the 16-bit field it is compared
  // with, so a FirstBlock that wrapped round would not match.
  size_t nextBlock = 0;
  for (size_t i = 0; i < facts.Headers; ++i) {
    size_t at = i * 187, blocks = Word(h, at + 10);
    ASSERT_EQ(Word(h, at), i + 1);
    ASSERT_EQ(Word(h, at + 8), nextBlock) << i;
    ASSERT_GE(blocks, 1u) << i;
    // Keeps the block reads below inside the text file when a header claims more blocks than there
    // are.
    ASSERT_LE((nextBlock + blocks) * 256, t.size()) << i;
    std::string text;
    for (size_t b = nextBlock; b < nextBlock + blocks; ++b) {
      // The last block must hold something and may itself be full, as with a text of 510
      // characters. The blocks before it must hold exactly 255.
      ASSERT_TRUE(b + 1 == nextBlock + blocks ? t[b * 256] > 0 : t[b * 256] == 255) << b;
      text += Text(t, b * 256);
    }
    nextBlock += blocks;
    ++facts.PerBoard[h[at + 26]];
    const std::string name = Text(h, at + 78);
    facts.Names.insert(name);
    facts.FoldedNames.insert(ascii::UpperCopy(name));
    // Adds 1 when the marker is missing. The search runs on the joined text, so an origin line
    // split across two blocks is still found.
    facts.WithoutOrigin += text.find(" * Origin: ") == std::string::npos;
  }
  // Text blocks behind the last message, which no header refers to, would fail here.
  EXPECT_EQ(nextBlock * 256, t.size());
  // Boards without messages must have a count of 0. The lookup uses find, because operator[] would
  // add empty entries and spoil PerBoard.size() for the callers.
  for (int board = 1; board <= 200; ++board) {
    auto found = facts.PerBoard.find(board);
    EXPECT_EQ(Word(info, 6 + 2 * static_cast<size_t>(board - 1)),
              found == facts.PerBoard.end() ? 0 : found->second)
        << board;
  }
}

// The demo board: consistent, the same on every write, and as varied as promised.
TEST(FixtureWriterTest, DemoBoardIsConsistentAndDeterministic) {
  fs::path one = suite_test::MakeScratchFolder("demo-one"),
           two = suite_test::MakeScratchFolder("demo-two");
  WriteDemoBoard(one);
  WriteDemoBoard(two);
  for (const char* file : {"korvanex.cfg", "lists/AREAS.BBS", "msgbase/MSGINFO.BBS",
                           "msgbase/MSGHDR.BBS", "msgbase/MSGTXT.BBS"}) {
    EXPECT_EQ(suite_test::ReadBytes(one / file), suite_test::ReadBytes(two / file)) << file;
  }
  EXPECT_TRUE(fs::is_directory(one / "data"));
  EXPECT_TRUE(fs::is_directory(one / "reports"));
  BaseFacts facts;
  ReadConsistentBase(one / "msgbase", facts);
  EXPECT_GE(facts.Headers, 200u);
  EXPECT_GE(facts.PerBoard.size(), 3u);
  // The author table has 36 spellings of 31 names. The bound of 24 leaves room for rarely drawn
  // authors.
  EXPECT_GE(facts.FoldedNames.size(), 24u);
  EXPECT_GT(facts.Names.size(), facts.FoldedNames.size());  // some names differ only in case
  EXPECT_GT(facts.WithoutOrigin, 10u);
  // By the odds in the demo board about one message in five lacks an origin line, near 75 of 360,
  // so both bounds leave a wide margin.
  EXPECT_LT(facts.WithoutOrigin, facts.Headers / 2);
  fs::remove_all(one);
  fs::remove_all(two);
}

// The largest benchmark board still fits the blocks that a 16-bit FirstBlock reaches.
TEST(FixtureWriterTest, LargestBenchmarkBoardIsConsistent) {
  fs::path folder = suite_test::MakeScratchFolder("bench-board");
  // With one or two blocks per message, 32767 messages take at most 65534 blocks.
  WriteBenchmarkBoard(folder, 32767, 200);
  BaseFacts facts;
  ReadConsistentBase(folder / "msgbase", facts);
  EXPECT_EQ(facts.Headers, 32767u);
  EXPECT_EQ(facts.PerBoard.size(), 200u);
  fs::remove_all(folder);
}

std::string Folded(std::string_view name) { return ascii::UpperCopy(name); }

// A whole file in one read (ReadBytes goes byte by byte, slow for a 16 MB base).
std::vector<uint8_t> ReadInOnePiece(const fs::path& file) {
  std::vector<uint8_t> bytes(fs::file_size(file));
  std::ifstream(file, std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The names of a tally file's poster records, folded to capitals.
std::set<std::string> TallyNames(const std::vector<uint8_t>& tally) {
  // Since folded duplicates merge, a set of 800 names from 800 records also proves that no two
  // records differ only in case.
  std::set<std::string> names;
  // The records start behind the four-byte period start, and an incomplete record at the end is
  // not read.
  for (size_t at = 4; at + 66 <= tally.size(); at += 66) names.insert(Folded(Text(tally, at)));
  return names;
}

// The largest board is an earlier run's state: the format's limits reached, half the base
// new, and tally files whose posters write most of their area's new messages, so that a
// run both updates known records and adds new ones. The one-area board shares its base.
TEST(FixtureWriterTest, LargestBoardIsAnEarlierRunsState) {
  fs::path all = suite_test::MakeScratchFolder("largest-200"),
           one = suite_test::MakeScratchFolder("largest-1");
  WriteLargestBoard(all, 200);
  WriteLargestBoard(one, 1);
  BaseFacts facts;
  ReadConsistentBase(all / "msgbase", facts);
  EXPECT_EQ(facts.Headers, 32767u);
  EXPECT_EQ(facts.PerBoard.size(), 200u);
  EXPECT_EQ(fs::file_size(all / "msgbase/MSGTXT.BBS"), 65534u * 256);
  // 16383 is 0x3FFF, low byte first.
  EXPECT_EQ(suite_test::ReadBytes(all / "korvan.num"), (std::vector<uint8_t>{0xFF, 0x3F}));
  std::vector<uint8_t> h = ReadInOnePiece(all / "msgbase/MSGHDR.BBS");
  std::map<int, std::vector<std::string>> newAuthors;  // per board, in file order
  for (size_t at = 0; at < h.size(); at += 187) {
    // Numbers above the scan pointer are the new messages: 16384 to 32767, or 16384 of them. The
    // list keeps repeats, because the comparison below weighs messages and not distinct authors.
    if (Word(h, at) > 16383) newAuthors[h[at + 26]].push_back(Folded(Text(h, at + 78)));
  }
  std::string list = suite_test::TextOf(suite_test::ReadBytes(all / "lists/AREAS.BBS"));
  for (int board = 1; board <= 200; ++board) {
    // Adding 1000 and dropping the first digit pads to three digits: 7 becomes "1007" and then
    // "007".
    std::string area = std::to_string(1000 + board).substr(1);
    SCOPED_TRACE(area);
    EXPECT_NE(list.find("\r\n" + std::to_string(board) + " Echo" + area + "\r\n"),
              std::string::npos);
    std::vector<uint8_t> tally = suite_test::ReadBytes(all / "data" / ("ECHO" + area + ".DAT"));
    ASSERT_EQ(tally.size(), 4 + 66 * 800u);
    std::set<std::string> known = TallyNames(tally);
    ASSERT_EQ(known.size(), 800u);
    size_t byKnown = 0, byNewcomers = 0;
    for (const std::string& author : newAuthors[board]) {
      (known.count(author) != 0 ? byKnown : byNewcomers) += 1;
    }
    // Known posters must write more than two thirds of the area's new messages, and at least one
    // message must come from a newcomer, so both updating and adding are exercised in each area.
    EXPECT_GT(byKnown, 2 * byNewcomers);
    EXPECT_GT(byNewcomers, 0u);
  }
  // The area list is left out because it depends on the number of areas. The first area's tally
  // file must be the same on both boards.
  for (const char* file : {"msgbase/MSGINFO.BBS", "msgbase/MSGHDR.BBS", "msgbase/MSGTXT.BBS",
                           "korvan.num", "korvanex.cfg", "data/ECHO001.DAT"}) {
    EXPECT_EQ(ReadInOnePiece(one / file), ReadInOnePiece(all / file)) << file;
  }
  EXPECT_EQ(suite_test::EntriesOf(one / "data"), std::set<std::string>{"ECHO001.DAT"});
  std::string oneList = suite_test::TextOf(suite_test::ReadBytes(one / "lists/AREAS.BBS"));
  // The inner search finds the end of the first header line and the outer one the end of the
  // second. What follows must be the single area line and nothing more.
  EXPECT_EQ(oneList.substr(oneList.find("\r\n", oneList.find("\r\n") + 2) + 2), "1 Echo001\r\n");
  fs::remove_all(all);
  fs::remove_all(one);
}

// A board whose text runs past block 65535 can't be described by its headers; the
// writer refuses it instead of wrapping FirstBlock onto other messages' blocks.
TEST(FixtureWriterDeathTest, BlocksBeyondTheSixteenBitRangeAreRefused) {
  Board board;
  // The first text fills blocks 0 to 65534, which leaves block 65535 for the second message.
  board.Messages = {WithText(std::string(65535 * 255, 'x')), WithText("last block")};
  std::vector<uint8_t> headers = EncodeHeaders(board);
  EXPECT_EQ(Word(headers, 10), 65535);
  EXPECT_EQ(Word(headers, 187 + 8), 65535);  // block 65535 is the last one addressable
  // The third message would start at block 65536, which needs a seventeenth bit.
  board.Messages.push_back(WithText("one block too far"));
  suite_test::ExpectStop(
      128 + SIGABRT, [&] { EncodeHeaders(board); },
      suite_test::ErrorsMatching("message 3 needs .* beyond the 16-bit field"));
  board.Messages.pop_back();
  // 300 characters take two blocks, 65535 and 65536. FirstBlock still fits here, so the check has
  // to cover the last block of a message as well as its first.
  board.Messages.back() = WithText(std::string(300, 'y'));  // its second block is 65536
  suite_test::ExpectStop(
      128 + SIGABRT, [&] { EncodeHeaders(board); },
      suite_test::ErrorsMatching("message 2 needs .* beyond the 16-bit field"));
  // Here the start is 0 and the count alone overflows. The refusal is reached through
  // EncodeTextBlocks, so the text side must check as well as the headers.
  board.Messages = {WithText(std::string(65536 * 255, 'z'))};
  suite_test::ExpectStop(
      128 + SIGABRT, [&] { EncodeTextBlocks(board); },
      suite_test::ErrorsMatching("message 1 needs BlockCount 65536"));
}

TEST(RunProgramTest, ErrorStopLineIsRecognisedExactly) {
  // `Before` is the exact output expected ahead of the stop line, and the stop line must end the
  // output. The number is matched as three digits, so 2 has to appear as "002".
  const struct {
    std::string_view Output, Before;
    int Number;
    bool Expected;
  } cases[] = {
      {"Runtime error 100 at 0A1F:3C00.\n", "", 100, true},
      {"Runtime error 002 at 0000:FFFF.\n", "", 2, true},
      {"\nBanner\n\nRuntime error 005 at 1234:5678.\n", "\nBanner\n\n", 5, true},
      {"Runtime error 005 at 1234:5678.\n", "\nBanner\n\n", 5, false},  // banner missing
      {"Runtime error 100 at 0A1F:3C00.\n", "", 101, false},            // another number
      {"Runtime error 2 at 0A1F:3C00.\n", "", 2, false},                // not three digits
      {"Runtime error 100 at 0a1f:3C00.\n", "", 100, false},            // lower-case hex
      {"Runtime error 100 at 0A1F3C00.\n", "", 100, false},
      {"Runtime error 100 at 0A1F:3C00.", "", 100, false},          // no line end
      {"Runtime error 100 at 0A1F:3C00.\nmore\n", "", 100, false},  // more output
      {"", "", 100, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsErrorStopAfter(c.Output, c.Before, c.Number), c.Expected) << c.Output;
  }
}

TEST(RunProgramTest, RunsMakeBoardFromTheBinFolder) {
  fs::path folder = suite_test::MakeScratchFolder("run-make-board");
  // The program runs in the scratch folder, so the relative name "board" ends up below it.
  ProgramResult result = RunProgram("make_board", {"DEMO", "board"}, folder);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, "Demo board written to board\n");
  EXPECT_TRUE(fs::exists(folder / "board/msgbase/MSGHDR.BBS"));
  EXPECT_EQ(RunProgram("make_board", {}, folder).ExitCode, 2);
  fs::remove_all(folder);
}

// An absolute name runs that program instead of one of the build's.
TEST(RunProgramTest, FeedsInputCapturesOutputAndUnsetsTerm) {
  fs::path folder = suite_test::MakeScratchFolder("run-shell");
  // Large enough that input and output have to be handled as a stream of pieces; the count printed
  // by wc shows that all of it arrived.
  std::string big(200000, 'k');
  ProgramResult result =
      RunProgram("/bin/sh", {"-c", "wc -c; echo \"TERM=${TERM-unset}\"; pwd; exit 7"}, folder, big);
  EXPECT_EQ(result.ExitCode, 7);
  EXPECT_EQ(result.Output, "200000\nTERM=unset\n" + fs::canonical(folder).string() + "\n");
  // The shell kills itself without reading its input, so the run must also end properly when the
  // input is left unread. Death by a signal is reported as 128 plus its number, 15 for SIGTERM.
  result = RunProgram("/bin/sh", {"-c", "kill -TERM $$"}, folder, big);
  EXPECT_EQ(result.ExitCode, 128 + 15);
  // 127 is the shell's usual code for a command that was not found.
  EXPECT_EQ(RunProgram("no-such-program", {}, folder).ExitCode, 127);
  fs::remove_all(folder);
}

// Standard error comes back apart, and a first line in the shape of a run line is kept
// apart from the rest of the output; any other first line stays in it.
TEST(RunProgramTest, StandardErrorAndTheRunLineApart) {
  fs::path folder = suite_test::MakeScratchFolder("run-lines");
  struct Case {
    std::string Script, RunLine, Output;
  };
  // The second case lacks the seconds and the third has the right shape on its second line, so
  // both keep their text in Output. The last one shows the locale that the child is given.
  const Case cases[] = {
      {"printf 'Pinmark 1.40 run of 2026-12-20 03:15:02\\nrest\\n'",
       "Pinmark 1.40 run of 2026-12-20 03:15:02", "rest\n"},
      {"printf 'KORVANEX 1.40 run of 2026-12-20 03:15\\nrest\\n'", "",
       "KORVANEX 1.40 run of 2026-12-20 03:15\nrest\n"},
      {"printf 'rest\\nTALVERIN 1.40 run of 2026-12-20 03:15:02\\n'", "",
       "rest\nTALVERIN 1.40 run of 2026-12-20 03:15:02\n"},
      {"echo \"$LANG ${LC_ALL-unset}\"", "", "C.UTF-8 unset\n"},
  };
  for (const Case& c : cases) {
    // Each script also writes to standard error, so a mix-up of the two streams would show in
    // Output as well as in Errors.
    ProgramResult result = RunProgram("/bin/sh", {"-c", c.Script + "; echo oops >&2"}, folder);
    EXPECT_EQ(result.RunLine, c.RunLine) << c.Script;
    EXPECT_EQ(result.Output, c.Output) << c.Script;
    EXPECT_EQ(result.Errors, "oops\n") << c.Script;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace fixture
