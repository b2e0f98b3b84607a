// The echomail messages of a packet: one per posted report, or numbered parts of it when
// its text would pass 32 KB.
//
// A message's text, every line ended by CR alone:
//   AREA:TAG
//   ^AMSGID: 2:280/100 5f3a21c0        the from address and the message's serial
//   ^APID: korvastat 1.40
//   ^ATZUTC: 0100
//   ^ACHRS: CP437 2
//   the report's lines, as written (NUL, CR and LF inside a line as '_')
//   --- korvastat 1.40
//    * Origin: Board Name (2:280/100)
//   SEEN-BY: 280/100
//   ^APATH: 280/100
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/packet/fidonet_address.h"
#include "exporter/packet/packet_clock.h"
#include "exporter/packet/packet_format.h"

namespace exporter {

constexpr size_t kLongestMessageText = 32 * 1024;

// What is posted into one echo: its tag, the subject and the report's lines.
struct PostedReport {
  std::string Tag;
  std::string Subject;
  std::vector<std::string> Lines;  // without their line ends, code page 437
};

// Who posts, from where, to which system, and when.
struct PacketSender {
  FidoAddress From;
  FidoAddress Uplink;
  std::string FromName;   // the operator
  std::string BoardName;  // for the origin line
  PacketClock Clock;
};

// The line with every NUL, CR and LF as '_'.
std::string SafeLine(std::string_view line);

// The messages of one report, their serials counted on from `serial`, which is moved
// past them. A report of more than one part has " (k/n)" behind the subject of each.
std::vector<PackedMessage> ReportMessages(const PacketSender& sender, const PostedReport& report,
                                          uint32_t& serial);

}  // namespace exporter
