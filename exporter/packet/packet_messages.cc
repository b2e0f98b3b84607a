#include "exporter/packet/packet_messages.h"

#include <cstdio>

#include "exporter/export/identity.h"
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

std::string KludgesOf(const PacketSender& sender, std::string_view tag, uint32_t serial) {
  std::string text = "AREA:" + std::string(tag) + kLineEnd;
  text += "\x01MSGID: " + AddressText(sender.From) + " " + SerialText(serial) + kLineEnd;
  text += "\x01PID: " + ProgramText() + kLineEnd;
  text += "\x01TZUTC: " + UtcOffsetText(sender.Clock.UtcOffsetMinutes) + kLineEnd;
  text += std::string(
              "\x01"
              "CHRS: CP437 2") +
          kLineEnd;
  return text;
}

std::string EndingOf(const PacketSender& sender) {
  std::string text = "--- " + ProgramText() + kLineEnd;
  text += " * Origin: " + sender.BoardName + " (" + AddressText(sender.From) + ")" + kLineEnd;
  text += "SEEN-BY: " + NetNodeText(sender.From) + kLineEnd;
  text += "\x01PATH: " + NetNodeText(sender.From) + kLineEnd;
  return text;
}

// The report's lines, each ended, gathered into bodies that fit beside `overhead` bytes.
std::vector<std::string> SplitBodies(const std::vector<std::string>& lines, size_t overhead) {
  const size_t room = kLongestMessageText - overhead;
  std::vector<std::string> bodies(1);
  for (const std::string& line : lines) {
    std::string ended = SafeLine(line) + kLineEnd;
    if (!bodies.back().empty() && bodies.back().size() + ended.size() > room) bodies.emplace_back();
    bodies.back() += ended;
  }
  return bodies;
}

}  // namespace

std::string SafeLine(std::string_view line) {
  std::string safe(line);
  for (char& c : safe)
    if (c == '\0' || c == '\r' || c == '\n') c = '_';
  return safe;
}

std::vector<PackedMessage> ReportMessages(const PacketSender& sender, const PostedReport& report,
                                          uint32_t& serial) {
  const std::string tag = SafeLine(report.Tag);
  const std::string ending = EndingOf(sender);
  const size_t overhead = KludgesOf(sender, tag, serial).size() + ending.size();
  const std::vector<std::string> bodies = SplitBodies(report.Lines, overhead);
  std::vector<PackedMessage> messages;
  for (size_t k = 0; k < bodies.size(); ++k) {
    PackedMessage message;
    message.From = sender.From;
    message.To = sender.Uplink;
    message.Written = sender.Clock.Local;
    message.ToName = "All";
    message.FromName = sender.FromName;
    message.Subject = report.Subject;
    if (bodies.size() > 1)
      message.Subject += " (" + std::to_string(k + 1) + "/" + std::to_string(bodies.size()) + ")";
    message.Text = KludgesOf(sender, tag, serial++) + bodies[k] + ending;
    messages.push_back(std::move(message));
  }
  return messages;
}

}  // namespace exporter
