// The echomail messages of a packet: one per posted report, or numbered parts of it when
// its text would pass kLongestMessageText.
//
// A message's text, every line ended by CR alone:
//   AREA:TAG
//   ^AMSGID: 2:280/100 5f3a21c0        the from address and the message's serial
//   ^APID: korvastat 1.40
//   ^ATZUTC: 0100
//   ^ACHRS: CP437 2
//   ^ASPLIT: 20 Dec 26 21:15:02 @280/100     12345 02/03 +++++++++++   (parts only)
//   the report's lines, as written; a part after the first repeats the report's heading
//   --- korvastat 1.40
//    * Origin: Board Name (2:280/100)
//   SEEN-BY: 280/100
//   ^APATH: 280/100
// The texts in it come cleaned (packet_text.h): no line of a report holds a CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/packet/fidonet_address.h"
#include "exporter/packet/packet_clock.h"
#include "exporter/packet/packet_format.h"

namespace exporter {

// The most text a message has: room below 32 KB for the SEEN-BY and PATH lines that the
// systems on its way add, which many readers and tossers would cut it at.
constexpr size_t kLongestMessageText = 30000;

// What is posted into one echo: its tag, the subject and the report's lines.
struct PostedReport {
  std::string Tag;
  std::string Subject;
  std::vector<std::string> Lines;  // without their line ends, code page 437
  size_t HeadingLines = 0;         // the first lines, which every part repeats
};

// Who posts, from where, to which system, and when.
struct PacketSender {
  FidoAddress From;
  FidoAddress Uplink;
  std::string FromName;   // the operator
  std::string BoardName;  // for the origin line
  PacketClock Clock;
};

// The messages of one report, their serials counted on from `serial`, which is moved
// past them. A report of more than one part has ", part k of n" behind the subject of
// each part (the subject cut to make room for it) and a ^ASPLIT line among its kludges.
std::vector<PackedMessage> ReportMessages(const PacketSender& sender, const PostedReport& report,
                                          uint32_t& serial);

}  // namespace exporter
