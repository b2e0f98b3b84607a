// korvastat --packet run as cron runs it: the packet it leaves in the inbound folder read
// back byte by byte, the areas without a tally file skipped, every bad input stopped with
// its line and nothing written, and no packet name or MSGID used twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvastat_test::RunKorvastat;

// A packet as read back here: a few header fields and each message's fields.
struct ReadMessage {
  // Parse fills these members by position in braces, so a member added or moved here shifts the
  // values there without an error wherever the types still fit.
  uint16_t OrigNode = 0, DestNode = 0, OrigNet = 0, DestNet = 0;
  std::string DateTime, To, From, Subject, Text;
};
struct ReadPacket {
  uint16_t OrigNode = 0, DestNode = 0, OrigNet = 0, DestNet = 0, OrigZone = 0, DestZone = 0;
  uint8_t RevisionMajor = 0, RevisionMinor = 0;
  std::string Password;
  std::vector<ReadMessage> Messages;
  bool EndsRight = false;  // two zero bytes, then nothing
};

// Reads a little-endian word: bytes 0x18 0x01 give 0x18 | 0x01 << 8 = 280. The casts to uint8_t
// keep a byte of 0x80 or more from being sign-extended into the high bits. Both at and at + 1 must
// lie inside bytes; callers check the length first.
uint16_t At16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

// Returns the text up to the next zero byte and moves at past that byte, so that calls in a row
// read neighbouring fields.
std::string TakeText(const std::string& bytes, size_t& at) {
  const size_t end = bytes.find('\0', at);
  if (end == std::string::npos) {
    // A text without its zero byte puts at on the end of the data. Parse then finds no further
    // message, and its test for two closing bytes fails, so a cut packet shows as EndsRight ==
    // false.
    at = bytes.size();
    return "";
  }
  std::string text = bytes.substr(at, end - at);
  at = end + 1;
  return text;
}

// Reads the fixed header by offset, then walks the messages until a word other than 2 stands where
// a message would begin. Bad input raises no error: it leaves defaults, fewer messages or
// EndsRight false, which the tests have to check.
ReadPacket Parse(const std::string& bytes) {
  ReadPacket packet;
  // 60 bytes are the least a packet can have here: 58 of header and the two closing zero bytes. It
  // also keeps the fixed offsets below in range.
  if (bytes.size() < 60) return packet;
  packet.OrigNode = At16(bytes, 0);
  packet.DestNode = At16(bytes, 2);
  packet.OrigNet = At16(bytes, 20);
  packet.DestNet = At16(bytes, 22);
  // The field has eight bytes padded with zeros; c_str() cuts the padding, so that "PW" and six
  // zeros compare equal to "PW". A password of eight characters has no zero in the field and is
  // kept whole.
  packet.Password = bytes.substr(26, 8).c_str();
  packet.OrigZone = At16(bytes, 46);
  // The two halves of the version stand apart in the header, at 25 and 43.
  packet.RevisionMajor = static_cast<uint8_t>(bytes[25]);
  packet.RevisionMinor = static_cast<uint8_t>(bytes[43]);
  packet.DestZone = At16(bytes, 48);
  size_t at = 58;
  // The order of the conditions matters: two bytes must be there before At16 reads the message
  // type, and 34 before the fixed part is read. The closing zero word is not 2 and ends the loop.
  while (at + 2 <= bytes.size() && At16(bytes, at) == 2 && at + 34 <= bytes.size()) {
    // The date is a fixed field of 20 bytes at offset 14, so the fixed part ends at 14 + 20 = 34,
    // where the first text starts. Bytes 10 to 13 are not read.
    ReadMessage m{At16(bytes, at + 2),
                  At16(bytes, at + 4),
                  At16(bytes, at + 6),
                  At16(bytes, at + 8),
                  bytes.substr(at + 14, 20).c_str(),
                  "",
                  "",
                  "",
                  ""};
    at += 34;
    // These four calls share at, so their order is the order of the fields in the packet and can't
    // be changed.
    m.To = TakeText(bytes, at);
    m.From = TakeText(bytes, at);
    m.Subject = TakeText(bytes, at);
    m.Text = TakeText(bytes, at);
    packet.Messages.push_back(m);
  }
  // The length is compared first, so At16 runs only when exactly two bytes are left. Bytes after
  // the closing word, or a message that broke off, make this false.
  packet.EndsRight = at + 2 == bytes.size() && At16(bytes, at) == 0;
  return packet;
}

// Makes a folder with the three states an area can have here: General with authors, Trade with an
// empty tally file, Sysop with none. The tags file names all three, so a run without --summary
// yields two messages and one line about Sysop.
fs::path Board(std::string_view name) {
  const fs::path folder = suite_test::ScratchFolderForThisTest(name);
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {},
                           {{1, "General"}, {2, "Sysop"}, {9, "Trade"}});
  // The first number of each author is the one the report adds up: 2 + 7 gives the "Total = 9"
  // that the first test looks for.
  fixture::WriteTallyFile(folder / "data" / "General.DAT", 740390,
                          {{"Ann Example", "2:280/5", 2, 3}, {"Bob", "", 7, 9}});
  fixture::WriteTallyFile(folder / "data" / "Trade.DAT", 740390, {});
  fixture::WriteBytes(folder / "korvastat.tags",
                      suite_test::BytesOf("1 GEN.ECHO\n2 SYSOP   # no tally file\n9 TRADE\n"));
  // korvastat doesn't make the packet folder itself; a missing one ends the run with 12.
  fs::create_directory(folder / "inbound");
  return folder;
}

// The working folder, every entry, but for the inbound folder's content and the state
// korvastat keeps.
suite_test::FolderSnapshot WorkingFolder(const fs::path& folder) {
  suite_test::FolderSnapshot snapshot = suite_test::WholeSnapshotOf(folder);
  // Only names that begin with "inbound/" go. The entry "inbound" has no slash and stays in the
  // snapshot.
  std::erase_if(snapshot, [](const auto& entry) {
    return entry.first.rfind("inbound/", 0) == 0 || entry.first == "korvastat.last";
  });
  return snapshot;
}

// "korvastat: inbound/5f3a21c0.pkt holds 2 messages\n", the line for the cron log.
std::string PutLine(const fs::path& packet, size_t messages) {
  return "korvastat: inbound/" + packet.filename().string() + " holds " + std::to_string(messages) +
         (messages == 1 ? " message\n" : " messages\n");
}

// Lists whatever is in the folder, temporary files too, so a count of the result also catches
// leftovers.
std::vector<fs::path> Packets(const fs::path& inbound) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(inbound)) files.push_back(entry.path());
  // A directory is read in no fixed order. Packet names are eight hexadecimal digits of equal
  // length, so sorting by name is sorting by number, and the newest packet comes last as long as
  // the numbers grow.
  std::sort(files.begin(), files.end());
  return files;
}

// Gives the part between "MSGID: " and the carriage return, or an empty string if the text has no
// such line. In a set of ids a second empty string counts as a repeat, so missing ids are noticed
// there.
std::string MsgIdOf(const std::string& text) {
  std::smatch match;
  std::regex_search(text, match, std::regex("\x01MSGID: ([^\r]*)\r"));
  return match.size() > 1 ? match[1].str() : "";
}

TEST(KorvastatPacketTest, ThePacketHoldsOneMessagePerTaggedAreaWithATallyFile) {
  const fs::path folder = Board("korvastat-packet");
  // Taken before the run, for the comparison that shows the run leaves the board's own files as
  // they were.
  const suite_test::FolderSnapshot before = WorkingFolder(folder);
  const korvastat_test::Run run =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1", "--password", "PW"}, folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "korvastat: area Sysop (board 2) has no tally file yet; nothing is posted "
            "into SYSOP\n");
  EXPECT_EQ(WorkingFolder(folder), before);  // nothing of the suite's changed or added
  EXPECT_EQ(fs::file_size(folder / "korvastat.last"), 16u);
  const std::vector<fs::path> files = Packets(folder / "inbound");
  ASSERT_EQ(files.size(), 1u);  // no temporary file left beside it
  EXPECT_EQ(run.Out, PutLine(files[0], 2));
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[0-9a-f]{8}\\.pkt")));
  // From here on the packet is checked through Parse, which reads offsets of its own and shares no
  // code with korvastat's writer in this test.
  const ReadPacket packet = Parse(suite_test::FileText(files[0]));
  EXPECT_EQ(packet.OrigZone, 2);
  EXPECT_EQ(packet.OrigNet, 280);
  EXPECT_EQ(packet.OrigNode, 100);  // korvanex.cfg's net address
  EXPECT_EQ(packet.DestNet, 280);
  EXPECT_EQ(packet.DestNode, 1);
  EXPECT_EQ(packet.Password, "PW");
  EXPECT_EQ(packet.RevisionMajor, 1);  // the suite's version, 1.40
  EXPECT_EQ(packet.RevisionMinor, 40);
  EXPECT_TRUE(packet.EndsRight);
  // ASSERT, not EXPECT: the lines below index Messages[0] and Messages[1], which must exist.
  ASSERT_EQ(packet.Messages.size(), 2u);
  const ReadMessage& general = packet.Messages[0];
  EXPECT_EQ(general.To, "All");
  // rfind with position 0 tries only the start of the text, so a result of 0 means "begins with".
  EXPECT_EQ(general.Subject.rfind("Top posters, Fri, Nov 27, 2026 - ", 0), 0u) << general.Subject;
  EXPECT_EQ(general.Text.rfind("AREA:GEN.ECHO\r\x01MSGID: 2:280/100 ", 0), 0u);
  EXPECT_NE(general.Text.find("\r       7                       Bob"), std::string::npos)
      << general.Text;
  EXPECT_NE(general.Text.find("\r     Total = 9   by 2 authors.\r--- korvastat 1.40\r"),
            std::string::npos);
  // An empty tally file: the headings of the report alone.
  EXPECT_EQ(packet.Messages[1].Text.rfind("AREA:TRADE\r", 0), 0u);
  // Without authors there is no line of totals, yet the message is still posted, unlike that of an
  // area without a file.
  EXPECT_EQ(packet.Messages[1].Text.find("Total ="), std::string::npos);
  fs::remove_all(folder);
}

// Three runs follow each other faster than a clock of whole seconds need advance, so names and ids
// must differ by more than the time.
TEST(KorvastatPacketTest, RunsAfterEachOtherNeverShareANameOrAMsgid) {
  const fs::path folder = Board("korvastat-packet-twice");
  std::set<std::string> msgids;
  std::vector<std::string> kept;
  for (int run = 0; run < 3; ++run) {
    // Nothing is counted between the runs: each but the first posts the same again.
    std::vector<std::string> arguments = {"--packet", "inbound",   "--uplink",
                                          "2:280/1",  "--summary", "STATS"};
    // Without --again the second run would find nothing newly counted and write no packet.
    if (run > 0) arguments.push_back("--again");
    ASSERT_EQ(RunKorvastat(arguments, folder).ExitCode, 0);
    const std::vector<fs::path> files = Packets(folder / "inbound");
    ASSERT_EQ(files.size(), static_cast<size_t>(run + 1));
    // Takes files[run] as the packet just written, which holds only if each run's name sorts after
    // the earlier ones.
    kept.push_back(suite_test::FileText(files[static_cast<size_t>(run)]));
    // insert() returns false in second when the id is already in the set, from this packet or an
    // earlier one.
    for (const ReadMessage& m : Parse(kept.back()).Messages)
      EXPECT_TRUE(msgids.insert(MsgIdOf(m.Text)).second) << MsgIdOf(m.Text);
  }
  EXPECT_EQ(msgids.size(), 9u);  // three messages each: two areas and the summary
  // Every earlier packet is still there as it was written.
  const std::vector<fs::path> files = Packets(folder / "inbound");
  // Both lists are in the order of the runs, so packet k is compared with its bytes as read right
  // after run k.
  for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(suite_test::FileText(files[k]), kept[k]);
  fs::remove_all(folder);
}

// Each case gets a board of its own, so a tags file written for one can't affect the next.
TEST(KorvastatPacketTest, BadInputStopsWithItsLineAndWritesNothing) {
  struct Case {
    std::string Name;
    std::string Tags;  // the tags file; empty: as Board writes it
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Lines;  // empty: the run-time error line of ExitCode
  };
  const std::vector<std::string> good = {"--packet", "inbound", "--uplink", "2:280/1"};
  // Puts the valid arguments before the extra ones: with({"--from", "280/100"}) gives the four of
  // good followed by these two.
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), good.begin(), good.end());
    return more;
  };
  const std::string retry = "Try 'korvastat --help' for more information.\n";
  const Case cases[] = {
      {"malformed uplink",
       "",
       {"--packet", "inbound", "--uplink", "2:280"},
       1,
       "korvastat: --uplink '2:280' is no zone:net/node address\n" + retry},
      {"malformed from", "", with({"--from", "280/100"}), 1,
       "korvastat: --from '280/100' is no zone:net/node address\n" + retry},
      {"no uplink",
       "",
       {"--packet", "inbound"},
       1,
       "korvastat: --packet needs --uplink ADDRESS\n" + retry},
      {"tag without board", "1 GEN\n\n5\n", good, 12,
       "korvastat: korvastat.tags line 3: a board number without a tag\n"},
      {"tag with a blank", "1 GEN ECHO\n", good, 12,
       "korvastat: korvastat.tags line 1: more than a board number and a tag (a tag holds no "
       "blank)\n"},
      {"tag of 36", "1 " + std::string(36, 'G') + "\n", good, 12,
       "korvastat: korvastat.tags line 1: the tag " + std::string(36, 'G') +
           " has more than 35 characters\n"},
      {"board not in the list", "1 GEN\n7 SEVEN\n", good, 12,
       "korvastat: korvastat.tags: board 7 is not in the area list\n"},
      {"no tags file", "", with({"--tags", "missing.tags"}), 2, ""},
      {"no folder",
       "",
       {"--packet", "nowhere", "--uplink", "2:280/1"},
       12,
       "korvastat: the packet folder nowhere does not exist\n"},
      {"folder is a file",
       "",
       {"--packet", "korvanex.cfg", "--uplink", "2:280/1"},
       12,
       "korvastat: the packet folder korvanex.cfg is no folder\n"},
  };
  for (const Case& c : cases) {
    const fs::path folder = Board("korvastat-packet-bad");
    if (!c.Tags.empty())
      fixture::WriteBytes(folder / "korvastat.tags", suite_test::BytesOf(c.Tags));
    // Taken after the case's tags file is written, so that only changes made by korvastat can
    // show.
    const suite_test::FolderSnapshot before = suite_test::WholeSnapshotOf(folder);
    const korvastat_test::Run run = RunKorvastat(c.Arguments, folder);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, "") << c.Name;
    // The pattern leaves the rest of the line open, so the wording of the reason after the file
    // name is not fixed here.
    if (c.Lines.empty()) {
      EXPECT_TRUE(
          std::regex_match(run.Err, std::regex("korvastat: can't open missing.tags[^\n]*\n")))
          << c.Name << ": " << run.Err;
    } else {
      EXPECT_EQ(run.Err, c.Lines) << c.Name;
    }
    // The whole snapshot, not WorkingFolder: a stopped run may not touch korvastat.last or the
    // inbound folder either.
    EXPECT_EQ(suite_test::WholeSnapshotOf(folder), before) << c.Name;
    EXPECT_TRUE(fs::is_empty(folder / "inbound")) << c.Name;
    fs::remove_all(folder);
  }
}

TEST(KorvastatPacketTest, AConfigurationAddressThatIsNoWholeAddressNeedsFrom) {
  const fs::path folder = Board("korvastat-packet-from");
  // Replaces Board's configuration by one whose address has no zone, so korvastat can't take its
  // own address from there.
  fixture::WriteConfig(folder / "korvanex.cfg", fixture::TestConfig("Test Board", "280/100"));
  const korvastat_test::Run run =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1"}, folder);
  EXPECT_EQ(run.ExitCode, 12);
  EXPECT_EQ(run.Err,
            "korvastat: korvanex.cfg's net address '280/100' is no whole zone:net/node "
            "address; give one with --from\n");
  EXPECT_TRUE(fs::is_empty(folder / "inbound"));
  // The same folder is used again without --again: the refused run posted nothing, so the tallies
  // still count as new.
  const korvastat_test::Run given =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1", "--from", "2:280/100.3"}, folder);
  ASSERT_EQ(given.ExitCode, 0) << given.Err;
  const ReadPacket packet = Parse(suite_test::FileText(Packets(folder / "inbound").at(0)));
  // With a point in the address the header's origin net is 65535 instead of the 280 that 2:280/100
  // gives. The full address is then looked for in the origin line of the text.
  EXPECT_EQ(packet.OrigNet, 0xFFFF);  // a point
  ASSERT_FALSE(packet.Messages.empty());
  EXPECT_NE(packet.Messages[0].Text.find(" * Origin: Test Board (2:280/100.3)\r"),
            std::string::npos);
  fs::remove_all(folder);
}

TEST(KorvastatPacketTest, NothingToPostWritesNoPacket) {
  const fs::path folder = Board("korvastat-packet-none");
  // Leaves one tag, that of the area without a tally file, so no message remains.
  fixture::WriteBytes(folder / "korvastat.tags", suite_test::BytesOf("# none yet\n2 SYSOP\n"));
  const korvastat_test::Run run =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1"}, folder);
  // Having nothing to post is no failure: the run ends with 0 and says so on standard error.
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err,
            "korvastat: area Sysop (board 2) has no tally file yet; nothing is posted "
            "into SYSOP\nkorvastat: nothing to post; no packet is written\n");
  EXPECT_TRUE(fs::is_empty(folder / "inbound"));
  fs::remove_all(folder);
}

// The packet form obeys the same rule as --json: a korvan.int in the folder ends the run with 11
// before anything is posted.
TEST(KorvastatPacketTest, AnInterruptedKorvanexRunIsRefused) {
  const fs::path folder = Board("korvastat-packet-int");
  fixture::WriteBytes(folder / "korvan.int", suite_test::BytesOf("torn"));
  const korvastat_test::Run run =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1"}, folder);
  EXPECT_EQ(run.ExitCode, 11);
  EXPECT_TRUE(fs::is_empty(folder / "inbound"));
  fs::remove_all(folder);
}

TEST(KorvastatPacketTest, TalliesPostedOnceAreNotPostedAgainUntilSomethingIsCounted) {
  const fs::path folder = Board("korvastat-packet-again");
  const std::vector<std::string> post = {"--packet", "inbound", "--uplink", "2:280/1"};
  ASSERT_EQ(RunKorvastat(post, folder).ExitCode, 0);
  const std::vector<fs::path> first = Packets(folder / "inbound");
  ASSERT_EQ(first.size(), 1u);
  const korvastat_test::Run again = RunKorvastat(post, folder);
  EXPECT_EQ(again.ExitCode, 0);
  EXPECT_EQ(again.Out, "");
  // Searched for rather than compared whole, since the line about Sysop's missing tally file can
  // stand beside it. The message names the packet that carried these tallies.
  EXPECT_NE(again.Err.find("korvastat: nothing counted since " + first[0].filename().string() +
                           " was posted; no packet is written (--again posts the tallies "
                           "again)\n"),
            std::string::npos)
      << again.Err;
  EXPECT_EQ(Packets(folder / "inbound"), first);
  // With --again, and after a count that changed a tally, the tallies go out.
  std::vector<std::string> forced = post;
  forced.push_back("--again");
  EXPECT_EQ(RunKorvastat(forced, folder).ExitCode, 0);
  EXPECT_EQ(Packets(folder / "inbound").size(), 2u);
  // Trade gets its first author while the day number stays 740390, so a changed record alone must
  // be enough to post again without --again.
  fixture::WriteTallyFile(folder / "data" / "Trade.DAT", 740390, {{"Dora", "2:280/9", 1, 1}});
  const korvastat_test::Run counted = RunKorvastat(post, folder);
  EXPECT_EQ(counted.ExitCode, 0) << counted.Err;
  EXPECT_EQ(Packets(folder / "inbound").size(), 3u);
  // A packet the tosser has taken away counts as posted all the same.
  for (const fs::path& packet : Packets(folder / "inbound")) fs::remove(packet);
  // What was posted is remembered apart from the inbound folder: with its packets gone, the run
  // still writes none.
  EXPECT_EQ(RunKorvastat(post, folder).ExitCode, 0);
  EXPECT_TRUE(fs::is_empty(folder / "inbound"));
  fs::remove_all(folder);
}

// The kept serial, not the clock, numbers the messages when it is ahead: a clock set back
// (here the kept serial is a day ahead of it) repeats no MSGID.
TEST(KorvastatPacketTest, AKeptSerialAheadOfTheClockNumbersTheMessages) {
  const fs::path folder = Board("korvastat-packet-serial");
  // The first run is there to make korvastat.last, which is then edited.
  ASSERT_EQ(RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1"}, folder).ExitCode, 0);
  std::vector<uint8_t> state = suite_test::ReadBytes(folder / "korvastat.last");
  ASSERT_EQ(state.size(), 16u);
  // The first four bytes hold the next serial, low byte first. The top byte is widened to uint32_t
  // before its shift, because a value of 0x80 or more shifted by 24 would not fit an int.
  uint32_t next = static_cast<uint32_t>(state[0] | state[1] << 8 | state[2] << 16) |
                  static_cast<uint32_t>(state[3]) << 24;
  // A day of 86,400 seconds at 20 serials a second: the serial moves ahead by 1,728,000.
  next += 20 * 3600 * 24;
  // Writes the serial back in the same byte order; the other twelve bytes stay as korvastat wrote
  // them.
  for (int k = 0; k < 4; ++k) state[static_cast<size_t>(k)] = static_cast<uint8_t>(next >> (8 * k));
  fixture::WriteBytes(folder / "korvastat.last", state);
  // Clears the first packet away, so that the one file found below is from the second run.
  for (const fs::path& packet : Packets(folder / "inbound")) fs::remove(packet);
  ASSERT_EQ(
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1", "--again"}, folder).ExitCode, 0);
  const std::vector<fs::path> files = Packets(folder / "inbound");
  ASSERT_EQ(files.size(), 1u);
  char name[16];
  // The packet is named after the first serial it uses, the kept one. The name takes 12 characters
  // and a zero, which fits the 16 of the buffer.
  std::snprintf(name, sizeof name, "%08x.pkt", next);
  EXPECT_EQ(files[0].filename().string(), name);
  const ReadPacket packet = Parse(suite_test::FileText(files[0]));
  ASSERT_EQ(packet.Messages.size(), 2u);
  // The first message takes serial next, the second next + 1, written as eight hexadecimal digits
  // after the address.
  std::snprintf(name, sizeof name, "%08x", next + 1);
  EXPECT_EQ(MsgIdOf(packet.Messages[1].Text), std::string("2:280/100 ") + name);
  const std::vector<uint8_t> kept = suite_test::ReadBytes(folder / "korvastat.last");
  // Two messages used two serials, so next + 2 is kept. Only the low byte is compared, and the
  // cast wraps as that byte does: a serial ending in ff is followed by 01.
  EXPECT_EQ(kept[0], static_cast<uint8_t>(next + 2));
  fs::remove_all(folder);
}

TEST(KorvastatPacketTest, TheSummaryAloneNeedsNoTagsFile) {
  const fs::path folder = Board("korvastat-packet-summary");
  fs::remove(folder / "korvastat.tags");
  const korvastat_test::Run run =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1", "--summary", "STATS"}, folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // With no tags file there are no tagged areas, so the line about Sysop is absent too.
  EXPECT_EQ(run.Err, "");
  const std::vector<fs::path> files = Packets(folder / "inbound");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(run.Out, PutLine(files[0], 1));
  const ReadPacket packet = Parse(suite_test::FileText(files[0]));
  ASSERT_EQ(packet.Messages.size(), 1u);
  EXPECT_EQ(packet.Messages[0].Text.rfind("AREA:STATS\r", 0), 0u);
  // Without the summary, or with a tags file named, the file must be there.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--packet", "inbound", "--uplink", "2:280/1"},
        std::vector<std::string>{"--packet", "inbound", "--uplink", "2:280/1", "--summary", "STATS",
                                 "--tags", "korvastat.tags"}}) {
    // Naming korvastat.tags with --tags makes it required even though --summary is given and the
    // name is the default one.
    const korvastat_test::Run missing = RunKorvastat(arguments, folder);
    EXPECT_EQ(missing.ExitCode, 2) << missing.Err;
  }
  fs::remove_all(folder);
}

// Without korvan.db there are no trends: the rest of the packet goes out, and a packet
// of the trends alone is none.
TEST(KorvastatPacketTest, TrendsWithoutAHistoryAreLeftOutWithALine) {
  const fs::path folder = Board("korvastat-packet-no-trends");
  // The test rests on Board making no history; if it ever did, the checks below would fail for
  // another reason.
  ASSERT_FALSE(fs::exists(folder / "korvan.db"));
  const std::string noTrends =
      "korvastat: no history in korvan.db yet; no trends are posted into TRENDS\n";
  const korvastat_test::Run run = RunKorvastat(
      {"--packet", "inbound", "--uplink", "2:280/1", "--trends", "TRENDS", "--summary", "STATS"},
      folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "korvastat: area Sysop (board 2) has no tally file yet; nothing is posted "
            "into SYSOP\n" +
                noTrends);
  const std::vector<fs::path> files = Packets(folder / "inbound");
  ASSERT_EQ(files.size(), 1u);
  const ReadPacket packet = Parse(suite_test::FileText(files[0]));
  ASSERT_EQ(packet.Messages.size(), 3u);  // two areas and the summary
  // The summary follows the areas in the packet, so it is the third message.
  EXPECT_EQ(packet.Messages[2].Text.rfind("AREA:STATS\r", 0), 0u);
  // Without tags and without --summary the trends are all that is asked for, and they have no
  // history to draw on.
  fs::remove(folder / "korvastat.tags");
  const korvastat_test::Run alone =
      RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1", "--trends", "TRENDS"}, folder);
  EXPECT_EQ(alone.ExitCode, 0) << alone.Err;
  EXPECT_EQ(alone.Err, noTrends + "korvastat: nothing to post; no packet is written\n");
  EXPECT_EQ(Packets(folder / "inbound"), files);
  fs::remove_all(folder);
}

// Temporary files left in the inbound folder and beside the pages go at the start of the
// next run, whatever process has their id now, when no other program of the suite runs;
// while another holds the run lock, those of live processes stay.
TEST(KorvastatPacketTest, TemporariesOfEndedRunsGoUnlessAnotherRunIsLive) {
  const fs::path folder = Board("korvastat-packet-temps");
  // The lock file must exist before the loop, which opens it without O_CREAT.
  fixture::WriteBytes(folder / "korvan.lck", {});
  fs::create_directory(folder / "site");
  // This test's process is live and started before the files were written: by its id
  // alone they would be a live run's.
  const std::string live = std::to_string(getpid());
  // One leftover for each folder korvastat writes to: the packet's, the pages' and the working
  // folder with its state file. The number after the file name is the process id.
  const std::vector<fs::path> left = {folder / "inbound" / (".kvx~0badcafe.pkt." + live + ".0"),
                                      folder / "site" / (".kvx~index.html." + live + ".3"),
                                      folder / (".kvx~korvastat.last." + live + ".1")};
  // The files are written anew in each pass. First they must survive, then, with the same names
  // and the same live process, they must go; the lock is the only difference.
  for (bool anotherRun : {true, false}) {
    SCOPED_TRACE(anotherRun ? "another run holds the lock" : "no other run");
    for (const fs::path& file : left) fixture::WriteBytes(file, suite_test::BytesOf("torn"));
    // O_CLOEXEC keeps the started korvastat from inheriting the descriptor, which would share the
    // lock with it.
    const int lock = open((folder / "korvan.lck").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // The zeroed fields matter: start 0 and length 0 cover the whole file, and open file
    // description locks require l_pid to be 0.
    struct flock shared{};
    shared.l_type = F_RDLCK;
    shared.l_whence = SEEK_SET;
    if (anotherRun) {
      // A shared lock stands for another reader, beside which korvastat still runs to its end; an
      // exclusive one would make it wait.
      ASSERT_EQ(fcntl(lock, F_OFD_SETLK, &shared), 0);
    }
    const korvastat_test::Run packet =
        RunKorvastat({"--packet", "inbound", "--uplink", "2:280/1", "--again"}, folder);
    EXPECT_EQ(packet.ExitCode, 0) << packet.Err;
    // The packet run has no business in the site folder; a run that writes pages is needed for the
    // leftover there.
    const korvastat_test::Run page = RunKorvastat({"--html", "site/index.html"}, folder);
    EXPECT_EQ(page.ExitCode, 0) << page.Err;
    // Closing gives up the lock, so it must come after both runs.
    close(lock);
    for (const fs::path& file : left) EXPECT_EQ(fs::exists(file), anotherRun) << file;
    for (const fs::path& packetFile : Packets(folder / "inbound"))
      if (packetFile.filename().string()[0] != '.') fs::remove(packetFile);
  }
  fs::remove_all(folder);
}

}  // namespace
