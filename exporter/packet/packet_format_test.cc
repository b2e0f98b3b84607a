/*
 * Pins down the packet's bytes by reading them back at offsets written out as plain numbers, not
 * through the encoder's own constants, so a shifted constant shows up as a failure. The header,
 * one packed message with the end mark, and the date text each have a test.
 */
#include "exporter/packet/packet_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exporter {
namespace {

// Puts the low byte first by hand, so the check does not depend on the byte order of the host.
uint16_t Field16(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The day, 20, and hour, 3, differ from the other values, so swapped fields would show. The last
// value, 47, appears in no expected byte.
const dos::DateTime kWritten{2026, 12, 20, 3, 15, 2, 47};

TEST(PacketFormatTest, HeaderFieldByField) {
  struct Case {
    const char* Name;
    FidoAddress From, To;
    std::string Password;
    uint16_t OrigNet, AuxNet;
  };
  // The rows cover both uses of OrigNet and AuxNet, and passwords of six, no and eight characters.
  // In the last row zone, net, node and point all differ between sender and receiver, which would
  // reveal the two being mixed up.
  const Case cases[] = {
      {"node to node", {2, 280, 100, 0}, {2, 280, 1, 0}, "WEEKLY", 280, 0},
      // A point: the net as -1 and in AuxNet.
      {"point to its boss", {2, 280, 100, 7}, {2, 280, 100, 0}, "", 0xFFFF, 280},
      {"across zones, a password of 8", {1, 234, 5, 0}, {3, 640, 305, 2}, "ABCDEFGH", 234, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto bytes = EncodePacketHeader({c.From, c.To, kWritten, c.Password, 1, 0});
    const uint8_t* b = bytes.data();
    EXPECT_EQ(Field16(b, 0), c.From.Node);
    EXPECT_EQ(Field16(b, 2), c.To.Node);
    EXPECT_EQ(Field16(b, 4), 2026);
    EXPECT_EQ(Field16(b, 6), 11);  // December, counted from 0
    EXPECT_EQ(Field16(b, 8), 20);
    EXPECT_EQ(Field16(b, 10), 3);
    EXPECT_EQ(Field16(b, 12), 15);
    EXPECT_EQ(Field16(b, 14), 2);
    EXPECT_EQ(Field16(b, 16), 0);  // baud
    EXPECT_EQ(Field16(b, 18), 2);  // packet type
    EXPECT_EQ(Field16(b, 20), c.OrigNet);
    EXPECT_EQ(Field16(b, 22), c.To.Net);
    EXPECT_EQ(b[24], kProductCode);
    EXPECT_EQ(b[25], 1);
    // Built with an explicit length so that the NULs are kept: "WEEKLY" must be followed by two of
    // them.
    std::string password(reinterpret_cast<const char*>(b + 26), 8);
    EXPECT_EQ(password, c.Password + std::string(8 - c.Password.size(), '\0'));
    EXPECT_EQ(Field16(b, 34), c.From.Zone);
    EXPECT_EQ(Field16(b, 36), c.To.Zone);
    EXPECT_EQ(Field16(b, 38), c.AuxNet);
    EXPECT_EQ(b[40], 0x00);  // the capability word's copy, byte-swapped
    EXPECT_EQ(b[41], 0x01);
    EXPECT_EQ(b[42], 0);
    EXPECT_EQ(b[43], 0);
    EXPECT_EQ(b[44], 0x01);  // the capability word: Type 2+
    EXPECT_EQ(b[45], 0x00);
    EXPECT_EQ(Field16(b, 46), c.From.Zone);
    EXPECT_EQ(Field16(b, 48), c.To.Zone);
    EXPECT_EQ(Field16(b, 50), c.From.Point);
    EXPECT_EQ(Field16(b, 52), c.To.Point);
    EXPECT_EQ(std::vector<uint8_t>(b + 54, b + 58), std::vector<uint8_t>(4, 0));
  }
}

TEST(PacketFormatTest, PackedMessageFieldByField) {
  PackedMessage message;
  message.From = {2, 280, 100, 0};
  message.To = {2, 290, 1, 0};
  message.Written = kWritten;
  message.ToName = "All";
  message.FromName = std::string(40, 'F');  // cut to 35
  message.Subject = std::string(80, 'S');   // cut to 71
  message.Text = "AREA:TEST\rline\r";
  // Three bytes already in the string show that the message is appended and nothing before it is
  // touched; the offsets below skip them.
  std::string packet = "HDR";
  AppendPackedMessage(message, packet);
  // Points into the string's own memory, so it must not be used once AppendPacketEnd has made the
  // string grow.
  const auto* b = reinterpret_cast<const uint8_t*>(packet.data()) + 3;
  EXPECT_EQ(Field16(b, 0), 2);    // message type
  EXPECT_EQ(Field16(b, 2), 100);  // orig node
  EXPECT_EQ(Field16(b, 4), 1);    // dest node
  EXPECT_EQ(Field16(b, 6), 280);  // orig net
  EXPECT_EQ(Field16(b, 8), 290);  // dest net
  EXPECT_EQ(Field16(b, 10), 0);   // attribute
  EXPECT_EQ(Field16(b, 12), 0);   // cost
  // 19 characters and a NUL make up the 20 bytes of the field.
  EXPECT_EQ(packet.substr(3 + 14, 20), std::string("20 Dec 26  03:15:02") + '\0');
  // 14 bytes of numbers and 20 of date put the first name at offset 34. From there to the end
  // everything is compared at once, so a stray byte between the fields would fail too.
  const std::string rest = packet.substr(3 + 34);
  EXPECT_EQ(rest, std::string("All") + '\0' + std::string(35, 'F') + '\0' + std::string(71, 'S') +
                      '\0' + "AREA:TEST\rline\r" + '\0');
  AppendPacketEnd(packet);
  // The CR and NUL close the text, and the next two zeros close the packet. The length 4 is needed
  // because the literal would otherwise end at its first NUL.
  EXPECT_EQ(packet.substr(packet.size() - 4), std::string("\r\0\0\0", 4));
}

TEST(PacketFormatTest, MessageDateTimeHasTwoDigitFieldsAndTwoBlanks) {
  EXPECT_EQ(MessageDateTime({2026, 1, 5, 0, 0, 9, 0}), "05 Jan 26  00:00:09");
  EXPECT_EQ(MessageDateTime({2000, 12, 31, 23, 59, 59, 99}), "31 Dec 00  23:59:59");
  // Only the last two digits of the year are kept, so 2105 reads like 2005.
  EXPECT_EQ(MessageDateTime({2105, 7, 4, 12, 30, 0, 0}), "04 Jul 05  12:30:00");
}

}  // namespace
}  // namespace exporter
