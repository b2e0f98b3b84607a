// The Hudson message base of a test board, encoded independently of the suite's readers.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/raw_bytes.h"

namespace fixture {
namespace {

constexpr size_t kHeaderBytes = 187;
constexpr size_t kBlockBytes = 256;
constexpr size_t kBlockText = 255;
constexpr size_t kInfoBytes = 406;
constexpr int kBoardSlots = 200;
constexpr size_t kLastBlockWord = 0xFFFF;

// One message as it lands in the files: its number, text and block range.
struct PlacedMessage {
  const Message* Source;
  int16_t Number;
  std::string Text;
  uint16_t FirstBlock;
  uint16_t BlockCount;
};

size_t BlocksFor(const std::string& text) { return (text.size() + kBlockText - 1) / kBlockText; }

// FirstBlock and BlockCount are words, so a message base ends at block 65535. A board
// that needs more would get headers pointing at other messages' blocks: that is a fault
// of the test that describes it, and no writer makes such a base.
uint16_t BlockWord(size_t value, const char* field, size_t messageIndex) {
  if (value > kLastBlockWord) {
    std::fprintf(stderr, "fixture: message %zu needs %s %zu, beyond the 16-bit field\n",
                 messageIndex + 1, field, value);
    std::abort();
  }
  return static_cast<uint16_t>(value);
}

// The message's first block, when every block of it has a 16-bit number.
uint16_t FirstBlockWord(size_t firstBlock, size_t blocks, size_t messageIndex) {
  BlockWord(firstBlock + std::max<size_t>(blocks, 1) - 1, "a block numbered", messageIndex);
  return static_cast<uint16_t>(firstBlock);
}

std::vector<PlacedMessage> Place(const Board& board) {
  std::vector<PlacedMessage> placed;
  int16_t next = 1;
  size_t block = 0;
  for (const Message& message : board.Messages) {
    PlacedMessage item{&message, message.Number != 0 ? message.Number : next,
                       message.RawText ? *message.RawText : MessageText(message), 0, 0};
    size_t blocks = BlocksFor(item.Text);
    size_t index = placed.size();
    item.FirstBlock =
        message.StoredFirstBlock ? *message.StoredFirstBlock : FirstBlockWord(block, blocks, index);
    item.BlockCount = message.StoredBlockCount ? *message.StoredBlockCount
                                               : BlockWord(blocks, "BlockCount", index);
    block += blocks;
    next = static_cast<int16_t>(item.Number + 1);
    placed.push_back(std::move(item));
  }
  return placed;
}

std::string TimeFor(const PlacedMessage& item, size_t index) {
  if (!item.Source->Time.empty()) return item.Source->Time;
  char text[8];
  std::snprintf(text, sizeof text, "%02zu:%02zu", (8 + index / 60) % 24, index % 60);
  return text;
}

void EncodeHeader(const PlacedMessage& item, size_t index, uint8_t* out) {
  const Message& m = *item.Source;
  raw::Put16(out, 0, static_cast<uint16_t>(item.Number));
  // 2 reply-to, 4 see-also, 6 times read: 0 for a freshly tossed message.
  raw::Put16(out, 8, item.FirstBlock);
  raw::Put16(out, 10, item.BlockCount);
  // 12 destination net, 14 destination node, 20 destination zone: 0 for echomail.
  raw::Put16(out, 16, m.OriginNet);
  raw::Put16(out, 18, m.OriginNode);
  out[21] = static_cast<uint8_t>(m.OriginZone);
  // 22 cost 0; 25 network attributes 0.
  out[24] = m.MsgAttr;
  out[26] = m.Board;
  raw::PutString(out, 27, 5, TimeFor(item, index));
  raw::PutString(out, 33, 8, m.Date);
  raw::PutString(out, 42, 35, m.To);
  raw::PutString(out, 78, 35, m.From);
  raw::PutString(out, 114, 72, m.Subject);
}

}  // namespace

Message PostWithOrigin(std::string from, uint8_t board) {
  Message message;
  message.From = std::move(from);
  message.Board = board;
  message.OriginLine = " * Origin: Somewhere (2:280/" + std::to_string(board) + ")";
  return message;
}

std::string MessageText(const Message& message) {
  std::string text;
  for (const std::string& kludge : message.Kludges) text += "\x01" + kludge + "\r";
  text += message.Body;
  if (!message.TearLine.empty()) text += message.TearLine + "\r";
  if (!message.OriginLine.empty()) text += message.OriginLine + "\r";
  for (const std::string& line : message.SeenBy) text += line + "\r";
  return text;
}

std::vector<uint8_t> EncodeHeaders(const Board& board) {
  std::vector<PlacedMessage> placed = Place(board);
  std::vector<uint8_t> bytes(placed.size() * kHeaderBytes, 0);
  for (size_t i = 0; i < placed.size(); ++i) EncodeHeader(placed[i], i, &bytes[i * kHeaderBytes]);
  return bytes;
}

// Every block but a message's last holds 255 characters; the bytes behind a text are 0.
std::vector<uint8_t> EncodeTextBlocks(const Board& board) {
  std::vector<uint8_t> bytes;
  for (const PlacedMessage& item : Place(board)) {
    for (size_t start = 0; start < item.Text.size(); start += kBlockText) {
      size_t length = std::min(kBlockText, item.Text.size() - start);
      std::array<uint8_t, kBlockBytes> block{};
      block[0] = static_cast<uint8_t>(length);
      std::copy_n(item.Text.begin() + static_cast<std::ptrdiff_t>(start), length,
                  block.begin() + 1);
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
  }
  return bytes;
}

// Low, high and total as the messages give them (unless set), and the per-board counts
// of boards 1 to 200.
std::vector<uint8_t> EncodeMessageInfo(const Board& board) {
  std::vector<uint8_t> bytes(kInfoBytes, 0);
  std::vector<PlacedMessage> placed = Place(board);
  uint16_t low = 0, high = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    uint16_t number = static_cast<uint16_t>(placed[i].Number);
    low = i == 0 ? number : std::min(low, number);
    high = i == 0 ? number : std::max(high, number);
    int slot = placed[i].Source->Board;
    if (slot >= 1 && slot <= kBoardSlots) {
      size_t offset = 6 + 2 * static_cast<size_t>(slot - 1);
      raw::Put16(bytes.data(), offset, static_cast<uint16_t>(raw::Get16(bytes.data(), offset) + 1));
    }
  }
  raw::Put16(bytes.data(), 0, board.LowMessage.value_or(low));
  raw::Put16(bytes.data(), 2, board.HighMessage.value_or(high));
  raw::Put16(bytes.data(), 4, board.MessageTotal.value_or(static_cast<uint16_t>(placed.size())));
  return bytes;
}

void WriteMessageBase(const std::filesystem::path& folder, const Board& board) {
  std::filesystem::create_directories(folder);
  WriteBytes(folder / "MSGINFO.BBS", EncodeMessageInfo(board));
  WriteBytes(folder / "MSGHDR.BBS", EncodeHeaders(board));
  WriteBytes(folder / "MSGTXT.BBS", EncodeTextBlocks(board));
}

}  // namespace fixture
