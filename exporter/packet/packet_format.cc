/*
 * Lays out a packet's bytes in two ways: the fixed header is filled in by offset in a zeroed
 * array, while messages and the end mark are appended to a growing string. A caller therefore puts
 * the header first, then appends the messages, then the end. Numbers go low byte first in both.
 */
#include "exporter/packet/packet_format.h"

#include <cstdio>
#include <span>

#include "shared/coding.h"

namespace exporter {
namespace {

constexpr uint16_t kPacketType = 2;
constexpr uint16_t kMessageType = 2;
constexpr uint16_t kCapabilityWord = 0x0001;
// The unsigned form of -1, which stands in OrigNet when the sender is a point.
constexpr uint16_t kPointNet = 0xFFFF;
constexpr size_t kMessageHeaderSize = 14;

constexpr size_t kOrigNode = 0, kDestNode = 2, kYear = 4, kMonth = 6, kDay = 8, kHour = 10,
                 kMinute = 12, kSecond = 14, kBaud = 16, kType = 18, kOrigNet = 20, kDestNet = 22,
                 kProductLow = 24, kRevisionMajor = 25, kPassword = 26, kQOrigZone = 34,
                 kQDestZone = 36, kAuxNet = 38, kCapabilityCopy = 40, kProductHigh = 42,
                 kRevisionMinor = 43, kCapability = 44, kOrigZone = 46, kDestZone = 48,
                 kOrigPoint = 50, kDestPoint = 52, kProductData = 54;
// These two checks tie the offsets to the sizes at compile time: 54 + 4 = 58 for the whole header,
// and 26 + 8 = 34 for the field behind the password.
static_assert(kProductData + 4 == kPacketHeaderSize);
static_assert(kPassword + kPasswordSize == kQOrigZone);

// Cuts by bytes and then adds the NUL, so a name of 40 bytes takes 35 + 1 in the packet. The limit
// does not count the NUL.
void AppendNameField(std::string_view text, size_t longest, std::string& packet) {
  packet.append(text.substr(0, longest));
  packet += '\0';
}

// 280 is 0x0118 and goes out as 18 01.
void Append16(std::string& packet, uint16_t value) {
  packet += static_cast<char>(value & 0xFF);
  packet += static_cast<char>(value >> 8);
}

}  // namespace

std::array<uint8_t, kPacketHeaderSize> EncodePacketHeader(const PacketHeader& header) {
  // Zeroed first, so the part of the password field that a short password leaves over is already
  // NUL.
  std::array<uint8_t, kPacketHeaderSize> bytes{};
  const std::span<uint8_t> out(bytes);
  const FidoAddress& from = header.From;
  const FidoAddress& to = header.To;
  shared::Write16(out, kOrigNode, from.Node);
  shared::Write16(out, kDestNode, to.Node);
  shared::Write16(out, kYear, header.Written.Year);
  // Months count from 0 in the packet and from 1 in DateTime: December, 12, is written as 11. The
  // month must be at least 1.
  shared::Write16(out, kMonth, static_cast<uint16_t>(header.Written.Month - 1));
  shared::Write16(out, kDay, header.Written.Day);
  shared::Write16(out, kHour, header.Written.Hour);
  shared::Write16(out, kMinute, header.Written.Minute);
  shared::Write16(out, kSecond, header.Written.Second);
  shared::Write16(out, kBaud, 0);
  shared::Write16(out, kType, kPacketType);
  shared::Write16(out, kOrigNet, from.Point != 0 ? kPointNet : from.Net);
  shared::Write16(out, kDestNet, to.Net);
  out[kProductLow] = kProductCode;
  out[kRevisionMajor] = header.RevisionMajor;
  // A password of 8 fills the field with no NUL behind it; anything longer is cut.
  for (size_t k = 0; k < kPasswordSize && k < header.Password.size(); ++k)
    out[kPassword + k] = static_cast<uint8_t>(header.Password[k]);
  shared::Write16(out, kQOrigZone, from.Zone);
  shared::Write16(out, kQDestZone, to.Zone);
  shared::Write16(out, kAuxNet, from.Point != 0 ? from.Net : 0);
  // For the word 0x0001 the shifts give 0x0100, which is stored low byte first as 00 01, the
  // mirror of the 01 00 at offset 44.
  shared::Write16(out, kCapabilityCopy,
                  static_cast<uint16_t>((kCapabilityWord >> 8) | (kCapabilityWord << 8)));
  out[kProductHigh] = 0;
  out[kRevisionMinor] = header.RevisionMinor;
  shared::Write16(out, kCapability, kCapabilityWord);
  shared::Write16(out, kOrigZone, from.Zone);
  shared::Write16(out, kDestZone, to.Zone);
  shared::Write16(out, kOrigPoint, from.Point);
  shared::Write16(out, kDestPoint, to.Point);
  shared::Write32(out, kProductData, 0);
  return bytes;
}

// Only net and node of the two addresses are written here; zones and points have no place in this
// message header.
void AppendPackedMessage(const PackedMessage& message, std::string& packet) {
  // The 20 is the date field. The 150 covers both names, the subject and all NULs: 36 + 36 + 72 +
  // 1 = 145.
  packet.reserve(packet.size() + kMessageHeaderSize + 20 + 150 + message.Text.size());
  Append16(packet, kMessageType);
  Append16(packet, message.From.Node);
  Append16(packet, message.To.Node);
  Append16(packet, message.From.Net);
  Append16(packet, message.To.Net);
  Append16(packet, 0);  // attribute
  Append16(packet, 0);  // cost
  const std::string when = MessageDateTime(message.Written);
  packet.append(when);
  // The date text has 19 characters, so this adds the one NUL that fills the field. A text longer
  // than 20 would make the unsigned subtraction wrap.
  packet.append(20 - when.size(), '\0');
  AppendNameField(message.ToName, kLongestName, packet);
  AppendNameField(message.FromName, kLongestName, packet);
  AppendNameField(message.Subject, kLongestSubject, packet);
  packet.append(message.Text);
  packet += '\0';
}

void AppendPacketEnd(std::string& packet) { Append16(packet, 0); }

std::string MessageDateTime(const dos::DateTime& time) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  // A month out of range falls back to "Jan" and so keeps the index inside the table.
  const unsigned month = time.Month >= 1 && time.Month <= 12 ? time.Month - 1u : 0u;
  // The remainders hold each number to two digits, which fixes the length at 19; the year 2105
  // shows as "05".
  std::snprintf(text, sizeof text, "%02u %s %02u  %02u:%02u:%02u", time.Day % 100u, kMonths[month],
                time.Year % 100u, time.Hour % 100u, time.Minute % 100u, time.Second % 100u);
  return text;
}

}  // namespace exporter
