// The messages a tosser stored, read back: a *.MSG folder (one file per message, a
// 190-byte header and the NUL-ended text) and a JAM base (the header file .jhr with its
// subfields, the text file .jdt). Test code, from the published layouts of both.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tosser_test {

struct StoredMessage {
  std::string From;
  std::string To;
  std::string Subject;
  std::string Text;    // the message text as stored (kludges of *.MSG included)
  std::string MsgId;   // JAM: the MSGID subfield; *.MSG: from the ^AMSGID kludge
  int MsgIdCount = 0;  // how many MSGID subfields (JAM) or ^AMSGID lines (*.MSG, packet)
};

// Every N.msg file of `folder`, in the order of N. A file shorter than its header, or
// with no NUL after its text, fails the test.
std::vector<StoredMessage> ReadMsgFolder(const std::filesystem::path& folder);

// Every message of the JAM base `base` (a path without extension) that is not deleted,
// in the order of the header file. A base that does not parse fails the test.
std::vector<StoredMessage> ReadJamBase(const std::filesystem::path& base);

// Every packed message of the packet `file` (a Type-2 packet: a 58-byte header, then
// messages of type 2, each its 14-byte header, the date field of 20 bytes and four
// NUL-ended texts). A packet that does not parse fails the test.
std::vector<StoredMessage> ReadPacketFile(const std::filesystem::path& file);

// The lines of a stored text split at CR (a lone LF is kept inside a line); the empty
// piece after the last CR is dropped.
std::vector<std::string> TextLines(const std::string& text);

}  // namespace tosser_test
