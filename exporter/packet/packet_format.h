// The bytes of a Fidonet packet: the Type-2+ header of 58 bytes, then the packed
// messages, then two zero bytes. Every number is 16-bit little-endian.
//
// Packet header                        Packed message header
//   offset  bytes  field                 offset  bytes  field
//        0      2  OrigNode                   0      2  type, 2
//        2      2  DestNode                   2      2  OrigNode
//        4      2  Year                       4      2  DestNode
//        6      2  Month, 0 to 11             6      2  OrigNet
//        8      2  Day, 1 to 31               8      2  DestNet
//       10      2  Hour                      10      2  Attribute
//       12      2  Minute                    12      2  Cost
//       14      2  Second                    14     20  DateTime, "DD Mmm YY  HH:MM:SS", NUL
//       16      2  Baud, 0                   34        To, From, Subject: each NUL-ended
//       18      2  PacketType, 2                       (at most 35, 35 and 71 characters),
//       20      2  OrigNet (-1 for a point)            then the text, NUL-ended
//       22      2  DestNet
//       24      1  ProductCodeLow
//       25      1  RevisionMajor
//       26      8  Password, NUL-padded
//       34      2  OrigZone
//       36      2  DestZone
//       38      2  AuxNet (the point's net; else 0)
//       40      2  CapabilityCopy, the capability word byte-swapped
//       42      1  ProductCodeHigh
//       43      1  RevisionMinor
//       44      2  CapabilityWord, 1: Type 2+
//       46      2  OrigZone again
//       48      2  DestZone again
//       50      2  OrigPoint
//       52      2  DestPoint
//       54      4  ProductData, 0
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "exporter/packet/fidonet_address.h"
#include "platform/host/host_clock.h"

namespace exporter {

constexpr size_t kPacketHeaderSize = 58;
constexpr size_t kPasswordSize = 8;
constexpr size_t kLongestName = 35;
constexpr size_t kLongestSubject = 71;
// No product code of its own is registered for this program.
constexpr uint8_t kProductCode = 0xFE;

struct PacketHeader {
  FidoAddress From;
  FidoAddress To;
  dos::DateTime Written;  // local time
  std::string Password;   // at most 8 characters
  uint8_t RevisionMajor = 1;
  uint8_t RevisionMinor = 0;
};

struct PackedMessage {
  FidoAddress From;
  FidoAddress To;
  dos::DateTime Written;
  std::string ToName;    // cut to kLongestName
  std::string FromName;  // cut to kLongestName
  std::string Subject;   // cut to kLongestSubject
  std::string Text;      // lines ended by CR; no NUL
};

std::array<uint8_t, kPacketHeaderSize> EncodePacketHeader(const PacketHeader& header);
// The packed message, header and text, appended to `packet`.
void AppendPackedMessage(const PackedMessage& message, std::string& packet);
// The two zero bytes that end a packet, appended.
void AppendPacketEnd(std::string& packet);

// "20 Dec 26  21:15:02", the message date and time.
std::string MessageDateTime(const dos::DateTime& time);

}  // namespace exporter
