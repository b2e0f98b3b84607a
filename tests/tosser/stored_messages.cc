#include "tests/tosser/stored_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "tests/support/file_reads.h"

namespace tosser_test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMsgHeaderSize = 190;
constexpr size_t kMsgFrom = 0, kMsgTo = 36, kMsgSubject = 72;
constexpr size_t kJamFixedHeaderSize = 1024;
constexpr size_t kJamHeaderSize = 76;
constexpr size_t kJamSubfieldLength = 8, kJamAttribute = 52, kJamTextOffset = 60,
                 kJamTextLength = 64;
constexpr uint32_t kJamDeleted = 0x80000000u;
constexpr size_t kPacketHeaderSize = 58;
constexpr size_t kPackedHeaderSize = 14 + 20;  // the fields, then the date
constexpr int kPackedMessageType = 2;
constexpr uint16_t kMsgIdField = 4, kSenderField = 2, kReceiverField = 3, kSubjectField = 6;

uint32_t Read32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// A NUL-ended field of at most `size` bytes.
std::string FixedText(std::span<const uint8_t> bytes, size_t at, size_t size) {
  const auto begin = bytes.begin() + static_cast<long>(at);
  return std::string(begin, std::find(begin, begin + static_cast<long>(size), 0));
}

std::string KludgeValue(const std::string& text, const std::string& name) {
  const std::string mark = "\x01" + name + ": ";
  const size_t at = text.find(mark);
  if (at == std::string::npos) return "";
  const size_t start = at + mark.size();
  return text.substr(start, text.find('\r', start) - start);
}

int KludgeCount(const std::string& text, const std::string& name) {
  int count = 0;
  const std::string mark = "\x01" + name + ":";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
    if (at == 0 || text[at - 1] == '\r') ++count;
  return count;
}

StoredMessage ReadMsgFile(const fs::path& file) {
  const std::vector<uint8_t> bytes = suite_test::ReadBytes(file);
  StoredMessage message;
  EXPECT_GE(bytes.size(), kMsgHeaderSize) << file;
  if (bytes.size() < kMsgHeaderSize) return message;
  const std::span<const uint8_t> all(bytes);
  message.From = FixedText(all, kMsgFrom, 36);
  message.To = FixedText(all, kMsgTo, 36);
  message.Subject = FixedText(all, kMsgSubject, 72);
  const auto end = std::find(bytes.begin() + kMsgHeaderSize, bytes.end(), 0);
  EXPECT_NE(end, bytes.end()) << file << ": no NUL after the text";
  message.Text.assign(bytes.begin() + kMsgHeaderSize, end);
  message.MsgId = KludgeValue(message.Text, "MSGID");
  message.MsgIdCount = KludgeCount(message.Text, "MSGID");
  return message;
}

// The subfields of one JAM header: what they hold is put into `message`.
bool ReadJamSubfields(std::span<const uint8_t> fields, StoredMessage& message) {
  size_t at = 0;
  while (at + 8 <= fields.size()) {
    const uint16_t id = static_cast<uint16_t>(fields[at] | fields[at + 1] << 8);
    const uint32_t length = Read32(fields, at + 4);
    if (length > fields.size() - at - 8) return false;
    const std::string data(fields.begin() + static_cast<long>(at + 8),
                           fields.begin() + static_cast<long>(at + 8 + length));
    if (id == kSenderField) message.From = data;
    if (id == kReceiverField) message.To = data;
    if (id == kSubjectField) message.Subject = data;
    if (id == kMsgIdField) {
      message.MsgId = data;
      ++message.MsgIdCount;
    }
    at += 8 + length;
  }
  return at == fields.size();
}

}  // namespace

std::vector<StoredMessage> ReadMsgFolder(const fs::path& folder) {
  std::vector<std::pair<long, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".msg")
      files.emplace_back(std::stol(name), entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<StoredMessage> messages;
  for (const auto& [number, file] : files) messages.push_back(ReadMsgFile(file));
  return messages;
}

std::vector<StoredMessage> ReadJamBase(const fs::path& base) {
  const std::vector<uint8_t> headers = suite_test::ReadBytes(base.string() + ".jhr");
  const std::vector<uint8_t> texts = suite_test::ReadBytes(base.string() + ".jdt");
  const std::span<const uint8_t> all(headers);
  std::vector<StoredMessage> messages;
  EXPECT_GE(headers.size(), kJamFixedHeaderSize) << base;
  size_t at = kJamFixedHeaderSize;
  while (at + kJamHeaderSize <= headers.size()) {
    EXPECT_EQ(FixedText(all, at, 4), "JAM") << base << " at " << at;
    const uint32_t fieldsLength = Read32(all, at + kJamSubfieldLength);
    if (fieldsLength > headers.size() - at - kJamHeaderSize) {
      ADD_FAILURE() << base << ": subfields past the end at " << at;
      break;
    }
    StoredMessage message;
    EXPECT_TRUE(ReadJamSubfields(all.subspan(at + kJamHeaderSize, fieldsLength), message))
        << base << " at " << at;
    const uint32_t offset = Read32(all, at + kJamTextOffset);
    const uint32_t length = Read32(all, at + kJamTextLength);
    EXPECT_LE(uint64_t{offset} + length, texts.size()) << base << " at " << at;
    if (uint64_t{offset} + length <= texts.size())
      message.Text.assign(texts.begin() + offset, texts.begin() + offset + length);
    if ((Read32(all, at + kJamAttribute) & kJamDeleted) == 0) messages.push_back(message);
    at += kJamHeaderSize + fieldsLength;
  }
  EXPECT_EQ(at, headers.size()) << base;
  return messages;
}

std::vector<StoredMessage> ReadPacketFile(const fs::path& file) {
  const std::vector<uint8_t> bytes = suite_test::ReadBytes(file);
  std::vector<StoredMessage> messages;
  size_t at = kPacketHeaderSize;
  // One NUL-ended text from `at` on; false when no NUL is left.
  auto take = [&](std::string& text) {
    const auto begin = bytes.begin() + static_cast<long>(at);
    const auto end = std::find(begin, bytes.end(), 0);
    if (end == bytes.end()) return false;
    text.assign(begin, end);
    at = static_cast<size_t>(end - bytes.begin()) + 1;
    return true;
  };
  while (at + 2 <= bytes.size() && (bytes[at] | bytes[at + 1] << 8) == kPackedMessageType) {
    StoredMessage message;
    at += kPackedHeaderSize;
    const bool whole = at <= bytes.size() && take(message.To) && take(message.From) &&
                       take(message.Subject) && take(message.Text);
    if (!whole) {
      ADD_FAILURE() << file << ": a message is cut short";
      return messages;
    }
    message.MsgId = KludgeValue(message.Text, "MSGID");
    message.MsgIdCount = KludgeCount(message.Text, "MSGID");
    messages.push_back(std::move(message));
  }
  EXPECT_EQ(at + 2, bytes.size()) << file << ": no end of the packet after its messages";
  return messages;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\r', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace tosser_test
