#include "exporter/packet/packet_messages.h"

#include <cstdio>

#include "exporter/export/identity.h"
#include "exporter/packet/packet_text.h"
#include "program_frame/program_identity.h"

namespace exporter {
namespace {

constexpr char kLineEnd = '\r';

std::string SerialText(uint32_t serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", serial);
  return text;
}

std::string ProgramText() { return frame::VersionText(kKorvastatProgram); }

// The kludges of a message; `split` is its ^ASPLIT line or empty.
std::string KludgesOf(const PacketSender& sender, std::string_view tag, uint32_t serial,
                      std::string_view split) {
  std::string text = "AREA:" + std::string(tag) + kLineEnd;
  text += "\x01MSGID: " + AddressText(sender.From) + " " + SerialText(serial) + kLineEnd;
  text += "\x01PID: " + ProgramText() + kLineEnd;
  text += "\x01TZUTC: " + UtcOffsetText(sender.Clock.UtcOffsetMinutes) + kLineEnd;
  text += std::string(
              "\x01"
              "CHRS: CP437 2") +
          kLineEnd;
  text += split;
  return text;
}

// The ^ASPLIT line of part `part` of `parts`, in its fixed columns: the date and time,
// '@' and the net/node in 12, the number of the message split (here from the serial of
// its first part) in 5, the part and the count of parts.
std::string SplitLine(const PacketSender& sender, uint32_t firstSerial, size_t part, size_t parts) {
  // The message's date and time with one blank between them: "20 Dec 26 21:15:02".
  std::string when = MessageDateTime(sender.Clock.Local);
  when.erase(when.find("  "), 1);
  char text[96];
  std::snprintf(text, sizeof text, "\x01SPLIT: %s @%-12s%05u %02zu/%02zu +++++++++++", when.c_str(),
                NetNodeText(sender.From).c_str(), firstSerial % 100000u, part, parts);
  return std::string(text) + kLineEnd;
}

std::string EndingOf(const PacketSender& sender) {
  std::string text = "--- " + ProgramText() + kLineEnd;
  text += " * Origin: " + sender.BoardName + " (" + AddressText(sender.From) + ")" + kLineEnd;
  text += "SEEN-BY: " + NetNodeText(sender.From) + kLineEnd;
  text += "\x01PATH: " + NetNodeText(sender.From) + kLineEnd;
  return text;
}

// The report's lines, each ended, gathered into bodies of at most `room` bytes; a body
// after the first begins with the heading again. A body takes at least one line beyond
// the heading, whatever its length.
std::vector<std::string> SplitBodies(const std::vector<std::string>& lines, size_t headingLines,
                                     size_t room) {
  std::string heading;
  for (size_t k = 0; k < headingLines && k < lines.size(); ++k)
    heading += PacketText(lines[k]) + kLineEnd;
  std::vector<std::string> bodies{heading};
  for (size_t k = heading.empty() ? 0 : headingLines; k < lines.size(); ++k) {
    const std::string ended = PacketText(lines[k]) + kLineEnd;
    if (bodies.back().size() > heading.size() && bodies.back().size() + ended.size() > room)
      bodies.push_back(heading);
    bodies.back() += ended;
  }
  return bodies;
}

std::string WholeBody(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) body += PacketText(line) + kLineEnd;
  return body;
}

// The subject of part `part` of `parts`, cut so that the part's number stays.
std::string PartSubject(const std::string& subject, size_t part, size_t parts) {
  const std::string count = ", part " + std::to_string(part) + " of " + std::to_string(parts);
  return subject.substr(0, kLongestSubject - count.size()) + count;
}

PackedMessage MessageOf(const PacketSender& sender, std::string subject, std::string text) {
  PackedMessage message;
  message.From = sender.From;
  message.To = sender.Uplink;
  message.Written = sender.Clock.Local;
  message.ToName = "All";
  message.FromName = sender.FromName;
  message.Subject = std::move(subject);
  message.Text = std::move(text);
  return message;
}

}  // namespace

std::vector<PackedMessage> ReportMessages(const PacketSender& sender, const PostedReport& report,
                                          uint32_t& serial) {
  const std::string tag = PacketText(report.Tag);
  const std::string ending = EndingOf(sender);
  const std::string whole = WholeBody(report.Lines);
  const std::string single = KludgesOf(sender, tag, serial, "");
  if (single.size() + whole.size() + ending.size() <= kLongestMessageText) {
    ++serial;
    return {MessageOf(sender, report.Subject, single + whole + ending)};
  }
  // The ^ASPLIT line has the same length in every part.
  const size_t overhead = single.size() + SplitLine(sender, serial, 1, 1).size() + ending.size();
  const std::vector<std::string> bodies =
      SplitBodies(report.Lines, report.HeadingLines, kLongestMessageText - overhead);
  const uint32_t first = serial;
  std::vector<PackedMessage> messages;
  for (size_t k = 0; k < bodies.size(); ++k) {
    const std::string split = SplitLine(sender, first, k + 1, bodies.size());
    messages.push_back(MessageOf(sender, PartSubject(report.Subject, k + 1, bodies.size()),
                                 KludgesOf(sender, tag, serial++, split) + bodies[k] + ending));
  }
  return messages;
}

}  // namespace exporter
