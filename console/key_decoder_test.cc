#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace con {
namespace {

std::string Show(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c == 27) {
      out += "ESC";
    } else if (c < 32 || c >= 127) {
      out += "\\x" + std::to_string(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Decodes `bytes` fed in pieces of `step` bytes (0: all at once), then ends the input.
std::vector<int> DecodeAll(const std::string& bytes, size_t step) {
  KeyDecoder decoder;
  if (step == 0) step = bytes.size() + 1;
  for (size_t i = 0; i < bytes.size(); i += step) {
    decoder.Feed(std::string_view(bytes).substr(i, step));
    decoder.Decode(false);
  }
  decoder.Decode(true);
  return std::vector<int>(decoder.Keys.begin(), decoder.Keys.end());
}

struct KeyCase {
  std::string Bytes;
  std::vector<int> Keys;
};

std::vector<int> Ext(int scan) { return {0, scan}; }

TEST(KeyDecoder, SequencesOfEveryKeyWholeAndSplit) {
  const std::vector<KeyCase> cases = {
      {"\x1b[21~", Ext(kScanF10)},
      {"\x1b[21;2~", Ext(kScanF10)},
      {"\x1b[H", Ext(kScanHome)},
      {"\x1bOH", Ext(kScanHome)},
      {"\x1b[1~", Ext(kScanHome)},
      {"\x1b[7~", Ext(kScanHome)},
      {"\x1b[F", Ext(kScanEnd)},
      {"\x1bOF", Ext(kScanEnd)},
      {"\x1b[4~", Ext(kScanEnd)},
      {"\x1b[8~", Ext(kScanEnd)},
      {"\x1b[5~", Ext(kScanPgUp)},
      {"\x1b[6~", Ext(kScanPgDn)},
      {"\x1b[A", Ext(kScanUp)},
      {"\x1bOA", Ext(kScanUp)},
      {"\x1b[1;5A", Ext(kScanUp)},
      {"\x1b[B", Ext(kScanDown)},
      {"\x1bOB", Ext(kScanDown)},
      {"\x1b[1;2B", Ext(kScanDown)},
      {"\x1b[C", Ext(kScanRight)},
      {"\x1bOC", Ext(kScanRight)},
      {"\x1b[1;3C", Ext(kScanRight)},
      {"\x1b[D", Ext(kScanLeft)},
      {"\x1bOD", Ext(kScanLeft)},
      {"\x1b[1;6D", Ext(kScanLeft)},
      {"\x1b[2~", Ext(kScanIns)},
      {"\x1b[3~", Ext(kScanDel)},
      {"\x1b[3;5~", Ext(kScanDel)},
      {"\x7f", {8}},
      {"\x08", {8}},
      {"\t", {9}},
      {"\r", {13}},
      {"\n", {13}},
      {"\r\n", {13}},
      {"\n\n", {13, 13}},
      {"\r\r", {13, 13}},
      {"\x1b", {27}},
      {"Yn-5", {'Y', 'n', '-', '5'}},
      {"\xc3\xa4", {0x84}},  // a typed UTF-8 letter
      {"\xb0", {0xB0}},      // a byte that is no UTF-8 comes as it is
      {"\xe2\x82\xac", {}},  // a character the code page lacks is dropped
      {"\x1b[24~", {}},      // F12: swallowed
      {"\x1bOP", {}},        // F1: swallowed
      {"\x1b[[A", {}},       // the Linux console's F1
      {"\x1b[200~x", {'x'}},
      {"\x1b[99999999999999999999~", {}},
      {std::string("\0", 1), {}},
      {"\x1b\x1b[A", {27, 0, kScanUp}},
      {"\x1bx", {27, 'x'}},
      {"\x1b[A\x1b[B\r", {0, kScanUp, 0, kScanDown, 13}},  // one read, several keys
      {"\x1b[", {27, '['}},                                // cut short at the end of the input
      {"\x1bO", {27, 'O'}},
      {"\x1b[1;", {27, '[', '1', ';'}},
  };
  for (const KeyCase& c : cases) {
    for (size_t step : {size_t{0}, size_t{1}, size_t{2}}) {
      EXPECT_EQ(DecodeAll(c.Bytes, step), c.Keys) << Show(c.Bytes) << " in pieces of " << step;
    }
  }
}

TEST(KeyDecoder, IncompleteSequenceWaitsForMoreBytes) {
  KeyDecoder decoder;
  decoder.Feed("a\x1b[");
  EXPECT_TRUE(decoder.Decode(false));
  EXPECT_EQ(std::vector<int>(decoder.Keys.begin(), decoder.Keys.end()), std::vector<int>{'a'});
  decoder.Feed("5");
  EXPECT_TRUE(decoder.Decode(false));
  decoder.Feed("~");
  EXPECT_FALSE(decoder.Decode(false));
  EXPECT_EQ(std::vector<int>(decoder.Keys.begin(), decoder.Keys.end()),
            (std::vector<int>{'a', 0, kScanPgUp}));
}

TEST(KeyDecoder, LoneEscOnlyWhenNothingFollows) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Decode(false));
  EXPECT_TRUE(decoder.Keys.empty());
  EXPECT_FALSE(decoder.Decode(true));  // the wait ran out
  EXPECT_EQ(std::vector<int>(decoder.Keys.begin(), decoder.Keys.end()), std::vector<int>{27});
}

TEST(KeyDecoder, RunawaySequenceIsDroppedWholeAndDecodingGoesOn) {
  const KeyCase cases[] = {
      {"\x1b[" + std::string(100, '1') + "~Q", {'Q'}},
      {"\x1b[" + std::string(40, ';') + "A\x1b[B", {0, kScanDown}},
      {"\x1b[" + std::string(40, '2') + "\x1b[A", {0, kScanUp}},  // broken off by an Esc
      {"\x1b[" + std::string(40, '2') + "\r", {13}},
  };
  for (const KeyCase& c : cases) {
    for (size_t step : {size_t{0}, size_t{1}, size_t{7}, size_t{33}}) {
      EXPECT_EQ(DecodeAll(c.Bytes, step), c.Keys) << Show(c.Bytes) << " in pieces of " << step;
    }
  }
}

}  // namespace
}  // namespace con
