// The message bases of two independent Hudson writers, read back through the suite's
// readers and compared with the facts their manifests list.
#include "tests/fixture_writer/real_boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/host/ascii_case.h"
#include "shared/calendar.h"
#include "shared/config_record.h"
#include "shared/hudson.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/text_block_reader.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"

namespace shared {
namespace {

using fixture::TextBlockReader;
using suite_test::ExpectStop;

// One message as the readers return it. ReadBoard keeps Blocks in text order, one entry for each
// block the header counts; the TextBlocks test asserts that the two agree.
struct Message {
  MessageHeader Header;
  std::vector<TextBlock> Blocks;
};

// The board's copy, its manifest and every message read through the readers.
struct RealBoard {
  // TearDownTestSuite removes the parent of this folder, so nothing that must outlive the suite
  // may stand beside the copy.
  std::filesystem::path Folder;
  fixture::Json Manifest;
  MessageInfo Info;
  // The count the header reader reports, kept apart from Messages.size() so that each can be
  // checked against the manifest.
  int64_t HeaderCount = 0;
  std::vector<Message> Messages;
};

// Reads a whole base into memory once. Most tests then only recount Messages; the configuration
// and past-the-end tests go back to Folder.
RealBoard ReadBoard(const std::string& name) {
  RealBoard board;
  board.Folder = fixture::CopyRealBoard(name);
  board.Manifest = fixture::LoadManifest(name);
  std::string base = (board.Folder / "msgbase").string();
  board.Info = ReadMessageInfo(base);
  HeaderReader headers = HeaderReader::Open(base);
  board.HeaderCount = headers.HeaderCount();
  TextBlockReader text = TextBlockReader::Open(base);
  // One Message serves the whole loop, so its Blocks have to be cleared for each header; otherwise
  // a message would also carry the blocks of those before it.
  Message message;
  while (headers.ReadNext(message.Header)) {
    message.Blocks.clear();
    uint32_t first = message.Header.FirstBlock;
    uint32_t count = message.Header.BlockCount;
    // Pairs where the message has two or more blocks left, as the origin search reads them.
    for (uint32_t n = 0; n < count;) {
      // A message of 5 blocks from block 10 is read as the pairs 10, 11 and 12, 13, then 14 alone.
      // Both ways of reading are thus used. The subtraction cannot wrap, as n is below count here.
      if (count - n >= 2) {
        TextBlock a, b;
        text.ReadPair(first + n, a, b);
        message.Blocks.push_back(a);
        message.Blocks.push_back(b);
        n += 2;
      } else {
        message.Blocks.push_back(text.Read(first + n));
        ++n;
      }
    }
    board.Messages.push_back(message);
  }
  // Both readers are closed before the board is handed out, since a later test opens the same base
  // again and the teardown deletes it.
  text.Close();
  headers.Close();
  return board;
}

// The parameter is a fixture name. Both boards are read once for the suite and the tests get them
// as const, so no test can change what another one sees.
class RealBoardTest : public testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    // These names must cover the values given to INSTANTIATE_TEST_SUITE_P at the end: Board()
    // looks its parameter up with at(), which throws for a name not read here.
    for (const char* name : {"mk-3000", "golded-120"}) Boards()[name] = ReadBoard(name);
  }
  static void TearDownTestSuite() {
    for (const auto& [name, board] : Boards()) {
      std::filesystem::remove_all(board.Folder.parent_path());
    }
    Boards().clear();
  }
  // The map is static because GoogleTest makes a new fixture object for each test, while the
  // static setup and teardown have no object at all.
  static std::map<std::string, RealBoard>& Boards() {
    static std::map<std::string, RealBoard> boards;
    return boards;
  }
  const RealBoard& Board() { return Boards().at(GetParam()); }
};

// Ties the manifest to the parameter, so that a manifest of the other board cannot pass for this
// one.
TEST_P(RealBoardTest, ManifestIsReadable) {
  ASSERT_EQ(Board().Manifest["fixture"].String, GetParam());
  ASSERT_TRUE(Board().Manifest["all_checks_pass"].Bool);
}

TEST_P(RealBoardTest, MessageInfoAndHeaderCount) {
  const fixture::Json& info = Board().Manifest["msginfo"];
  EXPECT_EQ(Board().Info.LowMessage, info["LowMessage"].Int());
  EXPECT_EQ(Board().Info.HighMessage, info["HighMessage"].Int());
  EXPECT_EQ(Board().Info.MessageTotal, info["MessageTotal"].Int());
  EXPECT_EQ(Board().HeaderCount, Board().Manifest["messages"].Int());
  EXPECT_EQ(static_cast<int64_t>(Board().Messages.size()), Board().Manifest["messages"].Int());
  // The range is held against the first and last header in file order, not against a computed
  // minimum and maximum.
  const fixture::Json& range = Board().Manifest["message_number_range"];
  EXPECT_EQ(Board().Messages.front().Header.MessageNumber, range.Items[0].Int());
  EXPECT_EQ(Board().Messages.back().Header.MessageNumber, range.Items[1].Int());
}

// Goes through all messages once for each board the manifest lists, and recounts its figures from
// the headers alone.
TEST_P(RealBoardTest, PerBoardCounts) {
  const fixture::Json& boards = Board().Manifest["boards"];
  ASSERT_FALSE(boards.Items.empty());
  int64_t listedMessages = 0;
  for (const fixture::Json& expected : boards.Items) {
    int64_t number = expected["board"].Int();
    SCOPED_TRACE(number);
    int64_t messages = 0, blocks = 0, local = 0;
    // -1 means no message yet. The first number is set once and the last one follows every match,
    // so both are in file order.
    int64_t firstMessage = -1, lastMessage = -1;
    // The starting values give way to real counts: messages of 3, 1 and 7 blocks end as 1 and 7.
    int64_t fewestBlocks = 1 << 20, mostBlocks = 0;
    std::set<std::string> exact, folded;
    for (const Message& m : Board().Messages) {
      if (m.Header.Board != number) continue;
      ++messages;
      blocks += m.Header.BlockCount;
      // The comparison adds 1 or 0; both net and node must match.
      local += m.Header.OriginNet == 280 && m.Header.OriginNode == 100;
      if (firstMessage < 0) firstMessage = m.Header.MessageNumber;
      lastMessage = m.Header.MessageNumber;
      fewestBlocks = std::min<int64_t>(fewestBlocks, m.Header.BlockCount);
      mostBlocks = std::max<int64_t>(mostBlocks, m.Header.BlockCount);
      exact.insert(m.Header.FromName.Text());
      folded.insert(ascii::UpperCopy(m.Header.FromName.Text()));
    }
    listedMessages += messages;
    EXPECT_EQ(messages, expected["messages"].Int());
    EXPECT_EQ(blocks, expected["text_blocks"].Int());
    EXPECT_EQ(local, expected["headers_from_net_280_node_100"].Int());
    EXPECT_EQ(firstMessage, expected["first_message"].Int());
    EXPECT_EQ(lastMessage, expected["last_message"].Int());
    EXPECT_EQ(fewestBlocks, expected["block_count_range"].Items[0].Int());
    EXPECT_EQ(mostBlocks, expected["block_count_range"].Items[1].Int());
    EXPECT_EQ(static_cast<int64_t>(exact.size()), expected["authors_exact_spelling"].Int());
    EXPECT_EQ(static_cast<int64_t>(folded.size()),
              expected["authors_case_insensitive_a_to_z"].Int());
  }
  // The sum over the listed boards must reach the total, so a message on a board the manifest
  // leaves out is noticed.
  EXPECT_EQ(listedMessages, Board().Manifest["messages"].Int());
}

TEST_P(RealBoardTest, AuthorSpellings) {
  const fixture::Json& authors = Board().Manifest["authors"];
  std::map<std::string, int64_t> spellings;
  std::map<std::string, int64_t> firstSeen;
  std::set<std::string> folded, of35;
  for (const Message& m : Board().Messages) {
    std::string name = m.Header.FromName.Text();
    ++spellings[name];
    // emplace leaves an existing key alone, so the earliest message stays: "Ann" in message 4 and
    // "ANN" in message 9 give "ANN" with 4.
    firstSeen.emplace(ascii::UpperCopy(name), m.Header.MessageNumber);
    folded.insert(ascii::UpperCopy(name));
    if (name.size() == 35) of35.insert(name);
  }
  // The sizes are checked before the lookups below, because operator[] adds an entry for a
  // spelling it does not find.
  EXPECT_EQ(static_cast<int64_t>(spellings.size()), authors["exact_spellings"].Int());
  EXPECT_EQ(static_cast<int64_t>(folded.size()), authors["case_insensitive_a_to_z"].Int());
  for (const fixture::Json& group : authors["case_variant_groups"].Items) {
    for (const auto& [spelling, count] : group["spellings"].Members) {
      // The manifest's names are UTF-8 and the base's are CP437 bytes, so the key is converted
      // first. A spelling that is absent counts as 0 and fails the comparison.
      EXPECT_EQ(spellings[fixture::Utf8ToCp437(spelling)], count.Int()) << spelling;
    }
    std::string first = fixture::Utf8ToCp437(group["first_seen"]["spelling"].String);
    EXPECT_EQ(firstSeen[ascii::UpperCopy(first)], group["first_seen"]["message"].Int()) << first;
  }
  std::set<std::string> expected35;
  for (const fixture::Json& name : authors["names_of_35_characters"].Items) {
    expected35.insert(fixture::Utf8ToCp437(name.String));
  }
  EXPECT_EQ(of35, expected35);
  for (const fixture::Json& name : authors["names_with_bytes_above_127"].Items) {
    std::string bytes;
    const std::string& hex = name["hex"].String;
    // Two hex digits make one byte: "8E41" gives 0x8E, then 0x41.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    EXPECT_GT(spellings[bytes], 0) << name["cp437"].String;
    // Checks the manifest's two forms of the name against each other, and the conversion with
    // them.
    EXPECT_EQ(bytes, fixture::Utf8ToCp437(name["cp437"].String));
  }
}

TEST_P(RealBoardTest, HeaderOriginNetAndNode) {
  std::map<std::string, int64_t> expected, seen;
  for (const auto& [address, count] : Board().Manifest["header_origin_addresses"].Members) {
    // "2:280/100" becomes "280/100". The counts are added up because addresses in different zones
    // can share a net and node. Without a colon, find gives npos, npos + 1 is 0, and the whole
    // text is kept.
    expected[address.substr(address.find(':') + 1)] += count.Int();  // the zone is not read
  }
  for (const Message& m : Board().Messages) {
    ++seen[std::to_string(m.Header.OriginNet) + "/" + std::to_string(m.Header.OriginNode)];
  }
  EXPECT_EQ(seen, expected);
}

TEST_P(RealBoardTest, TextBlocks) {
  std::map<int64_t, int64_t> histogram;
  int64_t blocks = 0, shortInner = 0;
  std::map<std::string, int64_t> lastBytes;
  for (const Message& m : Board().Messages) {
    ++histogram[m.Header.BlockCount];
    blocks += m.Header.BlockCount;
    // Stops the test here on a mismatch, since the figures below are taken from Blocks.
    ASSERT_EQ(m.Blocks.size(), m.Header.BlockCount);
    // Counts the blocks before the last that are not full. Writing i + 1 < size, not i < size - 1,
    // keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < m.Blocks.size(); ++i) shortInner += m.Blocks[i].Text.Size() != 255;
    const std::string last = m.Blocks.back().Text.Text();
    if (last.empty()) {
      ++lastBytes["empty"];
      continue;
    }
    char hex[8];
    // Without the cast to unsigned char, a byte such as 0x8D could be widened as a negative number
    // and print as 0xFFFFFF8D, which also does not fit in hex.
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(last.back()));
    ++lastBytes[hex];
  }
  const fixture::Json& manifest = Board().Manifest;
  EXPECT_EQ(blocks, manifest["text_blocks_in_file"].Int());
  EXPECT_EQ(shortInner, manifest["text_blocks"]["non_final_blocks_not_full_255"].Int());
  std::map<int64_t, int64_t> expectedHistogram;
  for (const auto& [count, messages] : manifest["block_count_histogram"].Members) {
    // JSON member names are text, so the block counts are turned back into numbers to match the
    // histogram's keys.
    expectedHistogram[std::stoll(count)] = messages.Int();
  }
  EXPECT_EQ(histogram, expectedHistogram);
  std::map<std::string, int64_t> expectedLast;
  for (const auto& [byte, messages] :
       manifest["text_blocks"]["last_text_byte_of_each_message"].Members) {
    expectedLast[byte] = messages.Int();
  }
  EXPECT_EQ(lastBytes, expectedLast);
}

TEST_P(RealBoardTest, ConfigurationFileDecodes) {
  std::vector<uint8_t> bytes = suite_test::ReadBytes(Board().Folder / "korvanex.cfg");
  const fixture::Json& expected = Board().Manifest["korvanex_cfg"];
  // Ends the test on an unexpected size, because the span below takes kConfigRecordSize bytes from
  // data() without checking the length itself.
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), expected["size"].Int());
  ConfigRecord record = DecodeConfigRecord(
      std::span<const uint8_t, kConfigRecordSize>(bytes.data(), kConfigRecordSize));
  EXPECT_EQ(record.ReportStart, expected["ReportStart"].Int());
  // This text and the version line are written out here and not taken from the manifest, so both
  // boards' files must hold the same dates and version.
  EXPECT_EQ(DateText(record.ReportStart), "Tue, Dec  1, 2026");
  EXPECT_EQ(record.NetAddress.Text(), expected["NetAddress"].String);
  EXPECT_EQ(record.MessageBasePath.Text(), expected["MessageBasePath"].String);
  EXPECT_EQ(record.DataPath.Text(), expected["DataPath"].String);
  EXPECT_EQ(record.AreaListPath.Text(), expected["AreaListPath"].String);
  EXPECT_EQ(record.AreaReportPath.Text(), expected["AreaReportPath"].String);
  EXPECT_EQ(record.SummaryPath.Text(), expected["SummaryPath"].String);
  EXPECT_EQ(VersionLine(record, ", "), "Version 1.40, Fri, Jul  3, 1992");
  std::array<uint8_t, kConfigRecordSize> again{};
  EncodeConfigRecord(record, again);
  // Encoding the decoded record must give back the file's bytes, so a field that either direction
  // drops or alters shows up even if no line above compares it.
  EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin()));
}

TEST_P(RealBoardTest, BlockAfterTheLastStops) {
  std::string base = (Board().Folder / "msgbase").string();
  // Blocks are numbered from 0, so the count is itself the first number past the end: with 3
  // blocks, 2 is the last and 3 must stop.
  uint32_t end = static_cast<uint32_t>(Board().Manifest["text_blocks_in_file"].Int());
  TextBlockReader text = TextBlockReader::Open(base);
  // Reading the last block first shows that the reader works, so the stop below comes from the
  // block number.
  EXPECT_GT(text.Read(end - 1).Text.Size(), 0u);
  ExpectStop(100, [&] { text.Read(end); });
  text.Close();
}

// GoogleTest allows only letters, digits and underscores in these names, so the hyphenated fixture
// names are mapped by hand. A third value would need its own branch, as names must be unique.
INSTANTIATE_TEST_SUITE_P(Boards, RealBoardTest, testing::Values("mk-3000", "golded-120"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return param.param == "mk-3000" ? std::string("Mk3000")
                                                           : std::string("Golded120");
                         });

}  // namespace
}  // namespace shared
