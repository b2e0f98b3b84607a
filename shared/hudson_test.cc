#include "shared/hudson.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shared/calendar.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/text_block_reader.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace shared {
namespace {

namespace fs = std::filesystem;
using fixture::TextBlockReader;
using suite_test::ExpectStop;
using suite_test::ScratchFolder;

fixture::Board ThreeMessages() {
  fixture::Board board;
  fixture::Message first;
  first.From = "Sandra Keller";
  first.OriginNet = 280;
  first.OriginNode = 102;
  first.Board = 7;
  first.Body = std::string(600, 'x') + "\r";  // three blocks with the kludges and ending
  fixture::Message second;
  second.Number = -1;  // FF FF on disk
  second.From = "Alexander Maximilian von Hohenstein";
  second.Board = 200;
  fixture::Message third;
  third.Number = 40000 - 65536;  // bit 15 set
  third.From = "";
  third.OriginNet = 65535;
  third.OriginNode = 0;
  third.Board = 255;
  board.Messages = {first, second, third};
  return board;
}

std::vector<MessageHeader> ReadAllHeaders(const std::string& base) {
  std::vector<MessageHeader> headers;
  HeaderReader reader = HeaderReader::Open(base);
  MessageHeader header;
  while (reader.ReadNext(header)) headers.push_back(header);
  reader.Close();
  return headers;
}

TEST(HudsonDecodeTest, HeaderFieldsAtTheirOffsets) {
  fixture::Board board = ThreeMessages();
  std::vector<uint8_t> bytes = fixture::EncodeHeaders(board);
  ASSERT_EQ(bytes.size(), 3 * kHeaderSize);
  std::vector<uint8_t> blocks = fixture::EncodeTextBlocks(board);
  auto header = [&](size_t i) {
    return DecodeMessageHeader(
        std::span<const uint8_t, kHeaderSize>(&bytes[i * kHeaderSize], kHeaderSize));
  };
  MessageHeader first = header(0), second = header(1), third = header(2);
  EXPECT_EQ(first.MessageNumber, 1);
  EXPECT_EQ(first.FirstBlock, 0);
  EXPECT_EQ(first.BlockCount, 3);
  EXPECT_EQ(first.OriginNet, 280);
  EXPECT_EQ(first.OriginNode, 102);
  EXPECT_EQ(first.Board, 7);
  EXPECT_EQ(first.FromName.Text(), "Sandra Keller");
  EXPECT_EQ(second.MessageNumber, -1);
  EXPECT_EQ(second.FirstBlock, 3);
  EXPECT_EQ(second.Board, 200);
  EXPECT_EQ(second.FromName.Text(), "Alexander Maximilian von Hohenstein");
  EXPECT_EQ(third.MessageNumber, 40000 - 65536);
  EXPECT_EQ(third.FirstBlock, 4);
  EXPECT_EQ(third.OriginNet, 65535);
  EXPECT_EQ(third.Board, 255);
  EXPECT_EQ(third.FromName.Text(), "");
  EXPECT_EQ(blocks.size(), (third.FirstBlock + third.BlockCount) * kTextBlockSize);
}

// Whatever stands behind a string's length byte is never part of the text; a length
// above the field counts as the whole field.
TEST(HudsonDecodeTest, FromNameHonoursItsLengthByte) {
  std::array<uint8_t, kHeaderSize> bytes{};
  for (size_t i = 79; i < 114; ++i) bytes[i] = static_cast<uint8_t>('A' + i % 26);
  bytes[114] = 'Z';  // the subject's length byte, never part of the name
  struct {
    uint8_t Length;
    size_t Expected;
  } cases[] = {{0, 0}, {9, 9}, {35, 35}, {36, 35}, {255, 35}};
  for (const auto& c : cases) {
    bytes[78] = c.Length;
    PascalString<35> name = DecodeMessageHeader(bytes).FromName;
    EXPECT_EQ(name.Text(), std::string(reinterpret_cast<const char*>(&bytes[79]), c.Expected))
        << int{c.Length};
  }
}

TEST(HudsonDecodeTest, TextBlockHonoursItsLengthByte) {
  std::array<uint8_t, kTextBlockSize> bytes;
  bytes.fill(static_cast<uint8_t>('*'));
  for (uint8_t length : std::initializer_list<uint8_t>{0, 1, 200, 255}) {
    bytes[0] = length;
    EXPECT_EQ(DecodeTextBlock(bytes).Text.Text(), std::string(length, '*')) << int{length};
  }
}

TEST(HudsonDecodeTest, MessageInfoWordsAreUnsigned) {
  std::array<uint8_t, kMessageInfoSize> bytes{};
  bytes.fill(0x55);
  bytes[0] = 0xF3;
  bytes[1] = 0x01;
  bytes[2] = 0xFF;
  bytes[3] = 0xFF;
  bytes[4] = 0x00;
  bytes[5] = 0x80;
  MessageInfo info = DecodeMessageInfo(bytes);
  EXPECT_EQ(info.LowMessage, 499);
  EXPECT_EQ(info.HighMessage, 65535);
  EXPECT_EQ(info.MessageTotal, 32768);
}

TEST(HudsonFilesTest, ReadsTheWholeBaseBack) {
  ScratchFolder folder;
  fixture::Board board = ThreeMessages();
  fixture::WriteMessageBase("base", board);
  MessageInfo info = ReadMessageInfo("base");
  EXPECT_EQ(info.MessageTotal, 3);
  std::vector<MessageHeader> headers = ReadAllHeaders("base");
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[1].MessageNumber, -1);
  TextBlockReader text = TextBlockReader::Open("base");
  std::string all;
  for (uint32_t n = 0; n < headers[0].BlockCount; ++n) all += text.Read(n).Text.Text();
  EXPECT_EQ(all, fixture::MessageText(board.Messages[0]));
  TextBlock a, b;
  text.ReadPair(1, a, b);
  EXPECT_EQ(a.Text.Size(), 255u);
  EXPECT_EQ(a.Text.Text() + b.Text.Text(), all.substr(255));
  text.Close();
}

TEST(HudsonFilesTest, ManyHeadersAcrossSeveralPieces) {
  ScratchFolder folder;
  fixture::Board board;
  for (int i = 0; i < 1000; ++i) {
    fixture::Message m;
    m.Board = static_cast<uint8_t>(1 + i % 200);
    m.From = "Poster " + std::to_string(i);
    board.Messages.push_back(m);
  }
  fixture::WriteMessageBase("base", board);
  std::vector<MessageHeader> headers = ReadAllHeaders("base");
  ASSERT_EQ(headers.size(), 1000u);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(headers[static_cast<size_t>(i)].MessageNumber, i + 1);
    ASSERT_EQ(headers[static_cast<size_t>(i)].FromName.Text(), "Poster " + std::to_string(i));
  }
}

TEST(HudsonFilesTest, EmptyHeaderFileHasNoHeader) {
  ScratchFolder folder;
  fixture::WriteMessageBase("base", fixture::Board{});
  HeaderReader reader = HeaderReader::Open("base");
  EXPECT_EQ(reader.HeaderCount(), 0);
  MessageHeader header;
  EXPECT_FALSE(reader.ReadNext(header));
  EXPECT_FALSE(reader.ReadNext(header));
  reader.Close();
}

// The base folder named with a trailing separator, as a new configuration has it.
TEST(HudsonFilesTest, DoubledSeparatorFindsTheFiles) {
  ScratchFolder folder;
  fixture::WriteMessageBase("base", ThreeMessages());
  EXPECT_EQ(ReadMessageInfo("BASE\\").MessageTotal, 3);
  EXPECT_EQ(ReadAllHeaders("Base\\").size(), 3u);
}

// Reads every header of a cut file, naming each on standard error, then ends with 0.
void ReadHeadersNamingEach(const std::string& base) {
  HeaderReader reader = HeaderReader::Open(base);
  MessageHeader header;
  while (reader.ReadNext(header)) std::fprintf(stderr, "<%d>", header.MessageNumber);
  std::fprintf(stderr, "end");
  std::exit(0);
}

// A header file cut at every length: the whole headers before the cut are read, and
// the incomplete one stops the run with 100 when it is reached.
TEST(HudsonDeathTest, HeaderFileCutAtEveryLength) {
  ScratchFolder folder;
  fixture::Board board;
  board.Messages.resize(3);
  fixture::WriteMessageBase("base", board);
  std::vector<uint8_t> whole = suite_test::ReadBytes("base/MSGHDR.BBS");
  for (size_t length = 0; length <= whole.size(); ++length) {
    fixture::WriteBytes(
        "base/MSGHDR.BBS",
        std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    std::string named;
    for (size_t k = 1; k <= length / kHeaderSize; ++k) named += "<" + std::to_string(k) + ">";
    if (length % kHeaderSize == 0) {
      SCOPED_TRACE(length);
      ExpectStop(
          0, [&] { ReadHeadersNamingEach("base"); },
          suite_test::ErrorsMatching("^" + named + "end$"));
    } else {
      // The report of the stop, after the headers read, names the file that was cut.
      SCOPED_TRACE(length);
      ExpectStop(
          100, [&] { ReadHeadersNamingEach("base"); },
          suite_test::ErrorsMatching(
              "^" + named + "[a-z_]+: can't read base.MSGHDR.BBS \\(/.*/base/MSGHDR.BBS\\): " +
              "a record ends early: the file has " + std::to_string(length) + " bytes?, " +
              ".*\n$"));
    }
  }
}

TEST(HudsonDeathTest, MessageInfoShortOrMissingStops) {
  ScratchFolder folder;
  fixture::WriteMessageBase("base", ThreeMessages());
  std::vector<uint8_t> info = suite_test::ReadBytes("base/MSGINFO.BBS");
  info.resize(500, 0x77);  // a longer file is read from its first 406 bytes
  fixture::WriteBytes("base/MSGINFO.BBS", info);
  EXPECT_EQ(ReadMessageInfo("base").MessageTotal, 3);
  info.resize(405);
  fixture::WriteBytes("base/MSGINFO.BBS", info);
  ExpectStop(100, [&] { ReadMessageInfo("base"); });
  ExpectStop(3, [&] { ReadMessageInfo("nobase"); });
  fs::remove("base/MSGINFO.BBS");
  ExpectStop(2, [&] { ReadMessageInfo("base"); });
  info.resize(406);
  fixture::WriteBytes("base/MSGINFO.BBS", info);
}

// The suite never writes the board: files nobody may write are read, and a user who may
// read the board but not write it counts; a file this user can't read at all stops with
// 5 and names itself.
TEST(HudsonDeathTest, BoardFilesAreOpenedForReadingOnly) {
  ScratchFolder folder;
  fixture::WriteMessageBase("base", ThreeMessages());
  for (const char* name : {"base/MSGINFO.BBS", "base/MSGHDR.BBS", "base/MSGTXT.BBS"})
    ASSERT_EQ(chmod(name, 0444), 0) << name;
  ASSERT_EQ(chmod("base", 0555), 0);
  fs::permissions(fs::current_path(), fs::perms::all);
  ExpectStop(0, [&] {
    suite_test::DropPrivileges();
    if (ReadMessageInfo("base").MessageTotal != 3) _exit(1);
    HeaderReader headers = HeaderReader::Open("base");
    MessageHeader header;
    if (!headers.ReadNext(header)) _exit(2);
    headers.Close();
    TextBlockReader text = TextBlockReader::Open("base");
    text.Read(0);
    text.Close();
    _exit(0);
  });
  const struct {
    const char* File;
    std::function<void()> Open;
  } unreadable[] = {
      {"MSGINFO.BBS", [] { ReadMessageInfo("base"); }},
      {"MSGHDR.BBS", [] { HeaderReader::Open("base"); }},
      {"MSGTXT.BBS", [] { TextBlockReader::Open("base"); }},
  };
  for (const auto& c : unreadable) {
    const std::string path = "base/" + std::string(c.File);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ExpectStop(
        5,
        [&] {
          suite_test::DropPrivileges();
          c.Open();
        },
        suite_test::ErrorsMatching("^[a-z_]+: can't open base\\\\" + std::string(c.File) +
                                   " \\(/.*/base/" + c.File + "\\): access denied: "));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  }
  chmod("base", 0755);
}

TEST(HudsonDeathTest, HeaderAndTextFilesMissingStop) {
  ScratchFolder folder;
  fixture::WriteMessageBase("base", ThreeMessages());
  fs::remove("base/MSGHDR.BBS");
  ExpectStop(2, [&] { HeaderReader::Open("base"); });
  fs::remove("base/MSGTXT.BBS");
  ExpectStop(2, [&] { TextBlockReader::Open("base"); });
}

TEST(HudsonDeathTest, BlockBeyondTheEndStops) {
  ScratchFolder folder;
  fixture::WriteMessageBase("base", ThreeMessages());  // five blocks
  TextBlockReader text = TextBlockReader::Open("base");
  EXPECT_EQ(text.Read(4).Text.Size(), fixture::EncodeTextBlocks(ThreeMessages())[4 * 256]);
  ExpectStop(100, [&] { text.Read(5); });
  ExpectStop(100, [&] { text.Read(0xFFFFFFFFu); });
  TextBlock a, b;
  ExpectStop(100, [&] { text.ReadPair(4, a, b); });
  text.Close();
  // A last block cut short is beyond the end too.
  std::vector<uint8_t> blocks = suite_test::ReadBytes("base/MSGTXT.BBS");
  blocks.resize(blocks.size() - 1);
  fixture::WriteBytes("base/MSGTXT.BBS", blocks);
  TextBlockReader cut = TextBlockReader::Open("base");
  cut.Read(3);
  ExpectStop(100, [&] { cut.Read(4); });
  cut.Close();
}

}  // namespace
}  // namespace shared

namespace shared {
namespace {

// A header whose time, date and subject fields hold exactly these texts (length byte and
// characters, as a writer of the base stores them, cut to the field's size).
std::array<uint8_t, kHeaderSize> HeaderWith(std::string_view time, std::string_view date,
                                            std::string_view subject) {
  fixture::Board board;
  board.Messages.push_back({});
  const std::vector<uint8_t> bytes = fixture::EncodeHeaders(board);
  std::array<uint8_t, kHeaderSize> header{};
  std::copy_n(bytes.begin(), kHeaderSize, header.begin());
  const auto put = [&](size_t at, size_t size, std::string_view text) {
    std::fill_n(header.begin() + static_cast<ptrdiff_t>(at), size + 1, uint8_t{0});
    header[at] = static_cast<uint8_t>(std::min(text.size(), size));
    std::copy_n(text.begin(), std::min(text.size(), size),
                header.begin() + static_cast<ptrdiff_t>(at) + 1);
  };
  put(27, 5, time);
  put(33, 8, date);
  put(114, 72, subject);
  return header;
}

TEST(HudsonStampTest, DateAndHourAsTheHeaderSaysThemOrUnknown) {
  struct Case {
    const char* Label;
    const char* Time;
    const char* Date;
    int32_t Day;  // 0: unknown
    int Hour;     // -1: unknown
  };
  const Case cases[] = {
      {"an ordinary header", "08:15", "12-01-26", DayNumber(2026, 12, 1), 8},
      {"the last minute of a year", "23:59", "12-31-99", DayNumber(1999, 12, 31), 23},
      {"a year below 80 is in the 2000s", "00:00", "02-29-00", DayNumber(2000, 2, 29), 0},
      {"a year from 80 on is in the 1900s", "12:00", "01-01-80", DayNumber(1980, 1, 1), 12},
      {"29 February of a common year", "10:00", "02-29-27", 0, 10},
      {"month 13", "10:00", "13-01-26", 0, 10},
      {"day 0", "10:00", "12-00-26", 0, 10},
      {"slashes instead of dashes", "10:00", "12/01/26", 0, 10},
      {"a date of another length", "10:00", "12-1-26", 0, 10},
      {"a letter in the year", "10:00", "12-01-2x", 0, 10},
      {"hour 24", "24:00", "12-01-26", DayNumber(2026, 12, 1), -1},
      {"minute 60", "10:60", "12-01-26", DayNumber(2026, 12, 1), -1},
      {"a time without its colon", "10.15", "12-01-26", DayNumber(2026, 12, 1), -1},
      {"empty fields", "", "", 0, -1},
  };
  for (const Case& c : cases) {
    const MessageStamp stamp = DecodeMessageStamp(HeaderWith(c.Time, c.Date, "Hello"));
    EXPECT_EQ(stamp.Day, c.Day) << c.Label;
    EXPECT_EQ(stamp.Hour, c.Hour) << c.Label;
  }
}

TEST(HudsonStampTest, RepliesByTheirSubject) {
  struct Case {
    const char* Subject;
    bool Reply;
  };
  const Case cases[] = {
      {"Re: hello", true},   {"RE:hello", true},    {"rE: x", true},       {"Re^2: hello", true},
      {"Re^12:x", true},     {"Re:", true},         {"Re^: hello", false}, {"Re^2 hello", false},
      {"Re hello", false},   {" Re: hello", false}, {"Reply", false},      {"", false},
      {"Fwd: Re: x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsReplySubject(HeaderWith("10:00", "12-01-26", c.Subject)), c.Reply) << c.Subject;
}

}  // namespace
}  // namespace shared
