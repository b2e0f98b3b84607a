#include "reporter/origin_address.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shared/hudson.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/text_block_reader.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace reporter {
namespace {

// A block's text filled in front with `fill` up to `length` characters, `tail` at its end.
std::string Padded(const std::string& tail, size_t length = 255, char fill = 'x') {
  return std::string(length - tail.size(), fill) + tail;
}

TEST(FindMarkerTest, PositionFromOneOrZero) {
  EXPECT_EQ(FindMarker(kOriginMarker, " * Origin: B (1:2/3)"), 1);
  EXPECT_EQ(FindMarker(kOriginMarker, "ab * Origin: B * Origin: C"), 3);
  EXPECT_EQ(FindMarker(kOriginMarker, " * origin: B"), 0);
  EXPECT_EQ(FindMarker(kOriginMarker, " * Origin:"), 0);
  EXPECT_EQ(FindMarker(kOriginMarker, ""), 0);
  EXPECT_EQ(FindMarker("", "abc"), 0);
}

TEST(KeepAddressCharactersTest, KeepsExactlyTheAddressCharacters) {
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  EXPECT_EQ(KeepAddressCharacters(all), std::string("\0*+,./0123456789:", 17));
  EXPECT_EQ(KeepAddressCharacters("(+1 555-123-4567)"), "+15551234567");
}

// Appended after what the string holds, cut at the limit, short limits and long alike.
TEST(KeepAddressCharactersTest, AppendsUpToTheLimit) {
  const std::string text = "(1:234/56.7, 2:280/100.12, 3:633/260 and more)";
  const std::string all = KeepAddressCharacters(text);
  ASSERT_EQ(all, "1:234/56.7,2:280/100.12,3:633/260");
  for (const size_t limit :
       {size_t{0}, size_t{1}, size_t{25}, size_t{32}, size_t{33}, size_t{34}, size_t{100}}) {
    std::string out = "kept";
    const size_t appended = AppendAddressCharacters(text, out, limit);
    const std::string expected = all.substr(0, limit);
    EXPECT_EQ(appended, expected.size()) << limit;
    EXPECT_EQ(out, "kept" + expected) << limit;
  }
}

struct OriginCase {
  const char* What;
  std::string Previous;
  std::string Final;
  std::string Expected;
};

TEST(OriginAddressFromBlocksTest, OneBlockMessages) {
  const std::vector<OriginCase> cases = {
      {"plain, ended by CR", "", "Hi\r--- \r * Origin: My Board (1:234/56)\r", "1:234/56"},
      {"closing parenthesis is the block's last character", "",
       "Hi\r * Origin: My Board (1:234/56)", "1:234/56"},
      {"@domain cut", "", " * Origin: B (2:280/100@fidonet)\r", "2:280/100"},
      {"@domain.org cut", "", " * Origin: B (2:280/100@fidonet.org)\r", "2:280/100"},
      {"@ first stays for the cleaning", "", " * Origin: B (@2:280/100)\r", "2:280/100"},
      {"board text with its own parentheses", "",
       " * Origin: Real Board Test (Harbour City) (2:280/100)\r", "2:280/100"},
      {"several own parentheses", "",
       " * Origin: The (Really) Big Board of Seattle (WA) - now with 4 lines! (1:343/77)\r",
       "1:343/77"},
      {"address followed by a word", "", " * Origin: B (2:246/1 FidoNet)\r", "2:246/1"},
      {"blanks inside", "", " * Origin: B ( 2:280/101 )\r", "2:280/101"},
      {"point address", "", " * Origin: B (1:234/56.7)\r", "1:234/56.7"},
      {"address without zone", "", " * Origin: B (280/110)\r", "280/110"},
      {"telephone number", "", " * Origin: B (+1 206-555-0100)\r", "+12065550100"},
      {"no parentheses", "", " * Origin: Bob's Place, Leeds UK - 2:250/300\r", ""},
      {"unclosed, the rest of the text", "", " * Origin: B (2:203/0\r", "2:203/0"},
      {"unclosed, SEEN-BY lines follow and are cleaned into it", "",
       " * Origin: B (2:203/0\rSEEN-BY: 203/0 280/100\r", "2:203/0:203/0280/100"},
      {"'(' is the last character searched", "", " * Origin: B (\r", ""},
      {"only ')': everything up to it, marker included", "", " * Origin: Odd 2:250/300)\r",
       "*:2:250/300"},
      {"last ')' before the last '('", "", " * Origin: B (1:1/1) and (2:2/2\r", "2:2/2"},
      {"marker case counts", "", " * origin: B (1:1/1)\r", ""},
      {"parentheses without an origin line", "", "Call me (1:2/3)\r", ""},
      {"parentheses before the marker don't count", "", "(9:9/9)\r * Origin: Plain\r", ""},
      {"the NUL that ends a text is left out with the last character", "",
       std::string(" * Origin: B (2:280/100)\r\0", 26), "2:280/100"},
      {"unclosed, the text's closing NUL is not part of it", "",
       std::string(" * Origin: B (2:203/0\r\0", 23), "2:203/0"},
      {"longer than 25 characters comes back whole", "",
       " * Origin: B (1:234/56.7, 2:280/100.12, 3:633/260)\r", "1:234/56.7,2:280/100.12,3:633/260"},
  };
  for (const OriginCase& c : cases) {
    EXPECT_EQ(OriginAddressFromBlocks(c.Previous, c.Final), c.Expected) << c.What;
  }
}

TEST(OriginAddressFromBlocksTest, AcrossTheBlockBoundary) {
  const std::string line = " * Origin: Board (2:280/100)\r";
  const std::vector<OriginCase> cases = {
      {"marker straddles the boundary", Padded(" * Or"), "igin: Board (2:280/100)\r", "2:280/100"},
      {"marker wholly in the previous block, short SEEN-BY tail", Padded(line),
       "SEEN-BY: 280/100 101\r", "2:280/100"},
      {"final block holds only ')' and CR", Padded(" * Origin: Board (2:280/100"), ")\r",
       "2:280/100"},
      {"final block holds only CR", Padded(" * Origin: Board (2:280/100)"), "\r", "2:280/100"},
      {"final block holds the end of the address", Padded(" * Origin: Board (2:280/1"), "00)\r",
       "2:280/100"},
      {"final block holds only the NUL", Padded(line), std::string("\0", 1), "2:280/100"},
      {"unclosed, the final block's NUL is an address character", Padded(" * Origin: B (2:203/0\r"),
       std::string("\0", 1), std::string("2:203/0\0", 8)},
      {"marker before position Lf+1 is not searched", line + std::string(255 - line.size(), 'x'),
       Padded("SEEN-BY: 280/100\r", 100), ""},
      {"a found marker in the final block ignores the previous block", Padded("(7:7/7)\r"),
       " * Origin: Plain Board\r", ""},
      {"the whole joined text is searched, not cut at the marker",
       "AAAA(7:7/7) * Origin: NoParens\r", "xyz\r", "7:7/7"},
      {"short previous block: nothing beyond the final block's length", "(1:1/1) * Origin: X",
       Padded("no marker here\r", 40), ""},
  };
  for (const OriginCase& c : cases) {
    EXPECT_EQ(OriginAddressFromBlocks(c.Previous, c.Final), c.Expected) << c.What;
  }
}

TEST(FindOriginTextTest, MarkerMustStartBeyondTheFinalBlocksLength) {
  const std::string finalBlock = std::string(20, 'z') + "\r";  // Lf = 21
  for (size_t start = 19; start <= 24; ++start) {
    std::string previous = std::string(start - 1, 'p') + " * Origin: B (1:2/3)";
    previous += std::string(255 - previous.size(), 'q');
    std::string origin;
    bool found = FindOriginText(previous, finalBlock, origin);
    EXPECT_EQ(found, start >= 22) << "marker at position " << start;
    if (found) {
      EXPECT_EQ(origin.size(), 255u);
      EXPECT_EQ(origin.substr(origin.size() - 21), finalBlock);
    } else {
      EXPECT_EQ(origin, "");
    }
  }
}

TEST(FindOriginTextTest, FinalBlockTextRunsFromTheMarkerToTheNextToLastCharacter) {
  std::string origin;
  ASSERT_TRUE(FindOriginText("ignored", "Body\r * Origin: B (1:2/3)\r", origin));
  EXPECT_EQ(origin, " * Origin: B (1:2/3)");
}

// ---- reading MSGTXT.BBS -----------------------------------------------------------------

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory("msgbase"); }

  // Writes MSGTXT.BBS from block texts.
  void WriteBlocks(const std::vector<std::string>& texts) {
    std::vector<uint8_t> bytes;
    for (const std::string& text : texts) {
      std::vector<uint8_t> block(shared::kTextBlockSize, 0);
      block[0] = static_cast<uint8_t>(text.size());
      std::copy(text.begin(), text.end(), block.begin() + 1);
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
    fixture::WriteBytes(Folder / "msgbase" / "MSGTXT.BBS", bytes);
  }

  suite_test::ScratchFolder Scratch{"origin_address"};
  const std::filesystem::path& Folder = Scratch.Path;
};

using ExtractOriginAddressTest = ScratchFolder;
using suite_test::ExpectStop;

TEST_F(ExtractOriginAddressTest, ReadsTheLastOneOrTwoBlocksOfTheMessage) {
  WriteBlocks({
      " * Origin: One (1:1/1)\r",            // 0: one-block message
      Padded(" * Origin: Early (9:9/9)\r"),  // 1: first of three
      Padded("middle"),                      // 2
      "end of text\r",                       // 3: final, no marker
      Padded(" * Or"),                       // 4
      "igin: Split (2:280/100)\r",           // 5
  });
  MessageText text = OpenMessageText("msgbase");
  EXPECT_EQ(ExtractOriginAddress(text, 0, 1), "1:1/1");
  EXPECT_EQ(ExtractOriginAddress(text, 1, 3), "") << "only blocks 2 and 3 are searched";
  EXPECT_EQ(ExtractOriginAddress(text, 4, 2), "2:280/100");
  EXPECT_EQ(ExtractOriginAddress(text, 3, 3), "2:280/100");
  // No text of its own: nothing is read, not even the block before FirstBlock.
  EXPECT_EQ(ExtractOriginAddress(text, 0, 0), "");
  // 65535 + 3 - 1 wraps to block 1; the pair read is blocks 0 and 1.
  EXPECT_EQ(ExtractOriginAddress(text, 65535, 3), "9:9/9");
  CloseMessageText(text);
}

TEST_F(ExtractOriginAddressTest, BlockBeyondTheEndOfTheFileStopsWith100) {
  WriteBlocks({" * Origin: One (1:1/1)\r", "second\r"});
  ExpectStop(100, [&] {
    MessageText text = OpenMessageText("msgbase");
    ExtractOriginAddress(text, 1, 2);
  });
  ExpectStop(100, [&] {
    MessageText text = OpenMessageText("msgbase");
    ExtractOriginAddress(text, 5, 1);
  });
}

// ---- the real boards --------------------------------------------------------------------

// The number after "key": in the manifest's text (the first occurrence of the key).
long ManifestCount(const std::string& manifest, const std::string& key) {
  size_t at = manifest.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  return std::stol(manifest.substr(at + key.size() + 3));
}

// The message numbers listed under "key": [ ... ] (the last occurrence of the key).
std::set<int> ManifestList(const std::string& manifest, const std::string& key) {
  std::set<int> numbers;
  size_t at = manifest.rfind("\"" + key + "\":");
  if (at == std::string::npos) return numbers;
  size_t open = manifest.find('[', at);
  size_t close = manifest.find(']', open);
  std::stringstream list(manifest.substr(open + 1, close - open - 1));
  std::string item;
  while (std::getline(list, item, ',')) numbers.insert(std::stoi(item));
  return numbers;
}

class RealBoardTest : public ::testing::TestWithParam<const char*> {};

// Where a board's writer put the last origin marker is known from the manifest; the
// marker must be found exactly for the messages whose marker the two blocks cover.
TEST_P(RealBoardTest, OriginMarkerFoundWhereTheManifestPlacesIt) {
  const std::filesystem::path source = std::filesystem::path(REAL_BOARDS_DIR) / GetParam();
  const std::string manifest = suite_test::FileText(source / "manifest.json");
  const std::string inFinal = "marker inside final block";
  const std::string whollyAfter =
      "marker inside second-to-last block; starts at or after position Lf+1 of that block";
  const std::string straddling =
      "marker starts in second-to-last block, ends in final block; starts at or after "
      "position Lf+1 of that block";
  const std::string before =
      "marker inside second-to-last block; starts before position Lf+1 of "
      "that block";
  const long expectedFound = ManifestCount(manifest, inFinal) +
                             ManifestCount(manifest, whollyAfter) +
                             ManifestCount(manifest, straddling);
  ASSERT_GT(expectedFound, 0);

  std::filesystem::path folder = suite_test::MakeScratchFolder("origin_real_board");
  std::filesystem::copy(source / "msgbase", folder / "msgbase");
  for (const auto& entry : std::filesystem::directory_iterator(folder / "msgbase")) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  std::string base = (folder / "msgbase").string();
  shared::HeaderReader headers = shared::HeaderReader::Open(base);
  fixture::TextBlockReader text = fixture::TextBlockReader::Open(base);
  MessageText mapped = OpenMessageText(base);
  std::set<int> found;
  shared::MessageHeader header;
  while (headers.ReadNext(header)) {
    uint16_t last = static_cast<uint16_t>(header.FirstBlock + header.BlockCount - 1);
    shared::TextBlock previous;
    shared::TextBlock finalBlock;
    if (header.BlockCount >= 2) {
      text.ReadPair(static_cast<uint16_t>(last - 1), previous, finalBlock);
    } else {
      finalBlock = text.Read(last);
    }
    std::string origin;
    if (FindOriginText(previous.Text.Text(), finalBlock.Text.Text(), origin)) {
      found.insert(header.MessageNumber);
      std::string address = AddressFromOriginText(origin);
      EXPECT_EQ(address, ExtractOriginAddress(mapped, header.FirstBlock, header.BlockCount));
    }
  }
  headers.Close();
  text.Close();
  CloseMessageText(mapped);
  EXPECT_EQ(static_cast<long>(found.size()), expectedFound);
  for (int number : ManifestList(manifest, straddling)) EXPECT_TRUE(found.count(number)) << number;
  for (int number : ManifestList(manifest, whollyAfter)) EXPECT_TRUE(found.count(number)) << number;
  for (int number : ManifestList(manifest, before)) EXPECT_FALSE(found.count(number)) << number;
}

INSTANTIATE_TEST_SUITE_P(Boards, RealBoardTest, ::testing::Values("mk-3000", "golded-120"));

}  // namespace
}  // namespace reporter
