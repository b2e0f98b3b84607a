/*
 * Holds ReportMessages to its exact output: the text byte for byte, the serials it takes, and
 * where a long report breaks into parts. The reports go in with the sender from TestSender, which
 * fixes the dates and addresses in the expected texts. Line lengths are chosen against
 * kLongestMessageText, so a change to that limit or to the kludges can move the part counts. The
 * last two tests check UtcOffsetText and FirstSerial, which supply the TZUTC value and a run's
 * starting serial.
 */
#include "exporter/packet/packet_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exporter {
namespace {

// Leaves Clock.UnixMilliseconds unset, since ReportMessages reads only the local time and the UTC
// offset; the serial comes from each test.
PacketSender TestSender() {
  PacketSender sender;
  sender.From = {2, 280, 100, 0};
  sender.Uplink = {2, 280, 1, 0};
  sender.FromName = "Pieter Bakker";
  sender.BoardName = "Demo Board";
  sender.Clock.Local = {2026, 12, 20, 3, 15, 2, 0};
  sender.Clock.UtcOffsetMinutes = 60;
  return sender;
}

TEST(PacketMessagesTest, OneMessageWithItsKludgesReportAndEnding) {
  // The explicit length 7 keeps what follows the NUL, which a plain literal would lose. NUL, CR
  // and LF each come out as '_', so the line cannot end early.
  PostedReport report{"GENERAL", "Top posters", {"***", "", std::string("a\0b\rc\nd", 7)}};
  uint32_t serial = 0x5f3a21c0;
  const std::vector<PackedMessage> messages = ReportMessages(TestSender(), report, serial);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(serial, 0x5f3a21c1u);
  const PackedMessage& m = messages[0];
  EXPECT_EQ(m.From, (FidoAddress{2, 280, 100, 0}));
  EXPECT_EQ(m.To, (FidoAddress{2, 280, 1, 0}));
  EXPECT_EQ(m.ToName, "All");
  EXPECT_EQ(m.FromName, "Pieter Bakker");
  EXPECT_EQ(m.Subject, "Top posters");
  EXPECT_EQ(m.Text,
            "AREA:GENERAL\r"
            "\x01MSGID: 2:280/100 5f3a21c0\r"
            "\x01PID: korvastat 1.40\r"
            "\x01TZUTC: 0100\r"
            "\x01"
            "CHRS: CP437 2\r"
            "***\r"
            "\r"
            "a_b_c_d\r"
            "--- korvastat 1.40\r"
            " * Origin: Demo Board (2:280/100)\r"
            "SEEN-BY: 280/100\r"
            "\x01PATH: 280/100\r");
}

// A report of a 3-line heading and 1000 lines of 80 bytes: parts of at most 30,000 bytes,
// each with its ^ASPLIT line and the heading, which the report holds once.
TEST(PacketMessagesTest, ALongReportIsSplitIntoPartsThatEachCarryTheHeading) {
  PostedReport report{"BIG", "Top posters", {"*** Poster Record ***", "Posts Name", "~~~~~"}, 3};
  for (int k = 0; k < 1000; ++k)
    report.Lines.push_back(std::string(80, static_cast<char>('a' + k % 26)));
  uint32_t serial = 0xFFFFFFFF;  // serials come round past 2^32
  const std::vector<PackedMessage> messages = ReportMessages(TestSender(), report, serial);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(serial, 2u);
  const std::string heading = "*** Poster Record ***\rPosts Name\r~~~~~\r";
  std::string body;
  for (size_t k = 0; k < messages.size(); ++k) {
    SCOPED_TRACE(k);
    const PackedMessage& m = messages[k];
    EXPECT_LE(m.Text.size(), kLongestMessageText);
    EXPECT_EQ(m.Subject, "Top posters, part " + std::to_string(k + 1) + " of 3");
    // The MSGID serial moves on with each part, while the split number stays 4294967295 % 100000 =
    // 67295.
    const std::string msgid = k == 0 ? "ffffffff" : k == 1 ? "00000000" : "00000001";
    // The number of the message split is the first part's serial's, in every part.
    const std::string kludges =
        "AREA:BIG\r\x01MSGID: 2:280/100 " + msgid +
        "\r\x01PID: korvastat 1.40\r\x01TZUTC: 0100\r\x01"
        "CHRS: CP437 2\r\x01SPLIT: 20 Dec 26 03:15:02 @280/100     67295 0" +
        std::to_string(k + 1) + "/03 +++++++++++\r";
    // Asserted, not expected: with a text shorter than the kludges, the next substr would throw.
    ASSERT_EQ(m.Text.substr(0, kludges.size()), kludges);
    const std::string rest = m.Text.substr(kludges.size());
    ASSERT_EQ(rest.substr(0, heading.size()), heading);
    body += rest.substr(k == 0 ? 0 : heading.size(),
                        rest.find("--- korvastat") - (k == 0 ? 0 : heading.size()));
  }
  std::string whole;
  for (const std::string& line : report.Lines) whole += line + "\r";
  EXPECT_EQ(body, whole);  // every line once, in order, never cut
  EXPECT_GT(messages[0].Text.size(), kLongestMessageText - 81);  // parts are filled
}

TEST(PacketMessagesTest, APartSubjectIsCutToKeepItsNumber) {
  PostedReport report{"BIG", std::string(80, 'S'), {}, 0};
  for (int k = 0; k < 500; ++k) report.Lines.push_back(std::string(79, 'x'));
  uint32_t serial = 7;
  const std::vector<PackedMessage> messages = ReportMessages(TestSender(), report, serial);
  ASSERT_EQ(messages.size(), 2u);
  // ", part 2 of 2" is 13 characters, taken off the end of the subject.
  EXPECT_EQ(messages[1].Subject, std::string(kLongestSubject - 13, 'S') + ", part 2 of 2");
  // No heading: the second part goes on right after the kludges.
  EXPECT_NE(messages[1].Text.find("+++++++++++\r" + std::string(79, 'x') + "\r"),
            std::string::npos);
}

// What fits into one message is as it always was: no ^ASPLIT, the subject as given.
TEST(PacketMessagesTest, AReportThatFitsIsOneMessageWithoutASplitLine) {
  PostedReport report{"FITS", "Top posters", {}, 0};
  // The 200 bytes set aside cover the kludges and ending, 171 here: 372 lines of 80 make 29760,
  // and 29931 in all stays within 30000.
  const size_t room = kLongestMessageText - 200;
  for (size_t k = 0; k < room / 80; ++k) report.Lines.push_back(std::string(79, 'y'));
  uint32_t serial = 1;
  const std::vector<PackedMessage> messages = ReportMessages(TestSender(), report, serial);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(serial, 2u);
  EXPECT_EQ(messages[0].Subject, "Top posters");
  EXPECT_EQ(messages[0].Text.find("SPLIT"), std::string::npos);
}

// Hours and minutes take two digits each, and only a negative offset has a sign: -570 is 9 hours
// 30, "-0930".
TEST(PacketMessagesTest, UtcOffsets) {
  EXPECT_EQ(UtcOffsetText(0), "0000");
  EXPECT_EQ(UtcOffsetText(60), "0100");
  EXPECT_EQ(UtcOffsetText(330), "0530");
  EXPECT_EQ(UtcOffsetText(-300), "-0500");
  EXPECT_EQ(UtcOffsetText(-570), "-0930");
}

// The quotient 35963370042 needs more than 32 bits, so the cast keeps 1603631674. The start is a
// multiple of 50 ms: 49 ms later the serial is the same, at 50 it moves on.
TEST(PacketMessagesTest, SerialsAreTwentiethsOfASecondModulo2To32) {
  PacketClock clock;
  clock.UnixMilliseconds = 1798168502100;  // 2026-12-25, on a serial
  EXPECT_EQ(FirstSerial(clock), static_cast<uint32_t>(1798168502100 / 50));
  clock.UnixMilliseconds += 49;
  EXPECT_EQ(FirstSerial(clock), static_cast<uint32_t>(1798168502100 / 50));
  clock.UnixMilliseconds += 1;
  EXPECT_EQ(FirstSerial(clock), static_cast<uint32_t>(1798168502100 / 50 + 1));
}

}  // namespace
}  // namespace exporter
