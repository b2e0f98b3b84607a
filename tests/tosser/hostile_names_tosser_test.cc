// Names from the message base that try to become packet lines of their own: boards whose
// poster names, addresses, board and operator names hold CR LF followed by a SEEN-BY
// line, a MSGID kludge, an origin or a tear line, or hold control bytes, posted and tossed
// by crashmail to two downlinks. Every message keeps one MSGID, carries only the SEEN-BY
// that korvastat wrote (as the tosser extends it) and goes to every downlink.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"
#include "tests/tosser/crashmail_setup.h"
#include "tests/tosser/stored_messages.h"

namespace tosser_test {
namespace {

namespace fs = std::filesystem;
using korvastat_test::RunKorvastat;

constexpr const char* kUplink = "2:280/1";
constexpr const char* kFrom = "2:280/100";
const std::vector<std::string> kDownlinks = {"2:280/2", "2:280/3"};

// Names that would each be a line of the packet, were they posted as they stand.
void WriteForgedBoard(const fs::path& folder) {
  // The board's name ends the origin line: what follows its CR LF stands right above the
  // SEEN-BY line of the message, where a tosser takes it for one of its own.
  shared::ConfigRecord config = fixture::TestConfig("B\r\nSEEN-BY: 280/2 280/3");
  config.OperatorName.Assign("Op\r\nSEEN-BY: 1/1");
  fixture::WriteTestFolder(folder, config, {}, {{1, "Forged"}, {2, "Second"}});
  const std::vector<fixture::TallyPoster> posters = {
      {"A\r\nSEEN-BY: 1/1 280/2 280/3", "2:280/5", 40, 80},
      {"B\r\n\x01MSGID: 1:1/1 deadbeef", "\r\nSEEN-BY: 1/2", 30, 30},
      {"C\r\n * Origin: x (1:1/1)", "\r\n\x01MSGID: 1:1/1 1", 20, 20},
      {"D\r\n--- x", "2:280/6", 10, 10},
      {"E\x8D\x01PATH: 1/1", "\x01PATH: 1/2", 5, 5},
      {"F\x1B[2J\x07\x01", "\x8D\x1B[0m", 1, 1},
  };
  fixture::WriteTallyFile(folder / "data" / "Forged.DAT", 740394, posters);
  fixture::WriteTallyFile(folder / "data" / "Second.DAT", 740394, posters);
}

// The kinds of the text's lines that start as the lines korvastat writes itself: a
// kludge (by its name), AREA, SEEN-BY, a tear line or an origin line.
std::vector<std::string> OwnLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : TextLines(text)) {
    if (line.rfind("\x01", 0) == 0) {
      lines.push_back(line.substr(0, line.find(':') + 1));
      continue;
    }
    for (const char* start : {"AREA:", "SEEN-BY:", "---", " * Origin:"})
      if (line.rfind(start, 0) == 0) lines.push_back(start);
  }
  return lines;
}

struct Tally {
  int Posted = 0;
  int MsgIds = 0;
  int SeenByLines = 0;
  int ForgedSeenBy = 0;                 // messages sent on with a SEEN-BY other than korvastat's
  std::map<std::string, int> Exported;  // per downlink
};

void ExpectOnlyOwnLines(const StoredMessage& message, const std::string& where) {
  // The lines korvastat writes, in its order; a tosser adds ^APATH (and may drop SEEN-BY).
  std::vector<std::string> own = OwnLines(message.Text);
  const std::vector<std::string> written = {"\x01MSGID:",
                                            "\x01PID:",
                                            "\x01TZUTC:",
                                            "\x01"
                                            "CHRS:",
                                            "---",
                                            " * Origin:"};
  std::erase_if(own, [](const std::string& line) {
    return line == "AREA:" || line == "SEEN-BY:" || line == "\x01PATH:";
  });
  EXPECT_EQ(own, written) << where << "\n" << message.Text;
}

class HostileNamesTosserTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileNamesTosserTest, EveryMessageKeepsItsOwnLinesAndReachesEveryDownlink) {
  std::string why;
  const std::string crashmail = FindOrInstallCrashmail(why);
  if (crashmail.empty()) GTEST_SKIP() << why;
  const std::string board = GetParam();
  const fs::path folder = suite_test::ScratchFolderForThisTest("tosser-" + board);
  if (board == "hostile") {
    fixture::WriteHostileTallyBoard(folder);
    fixture::WriteBytes(folder / "korvastat.tags",
                        suite_test::BytesOf("1 H.ONE\n2 H.TWO\n3 H.THREE\n"));
  } else {
    WriteForgedBoard(folder);
    fixture::WriteBytes(folder / "korvastat.tags", suite_test::BytesOf("1 H.ONE\n2 H.TWO\n"));
  }
  const std::vector<TosserArea> areas = {
      {"H.ONE", false}, {"H.TWO", true}, {"H.THREE", false}, {"H.SUMMARY", true}};
  const fs::path tosser = MakeTosserFolder();
  WriteTosserSetup(tosser, kUplink, kFrom, "", areas, kDownlinks);
  const korvastat_test::Run run = RunKorvastat(
      {"--packet", InboundOf(tosser).string(), "--uplink", kUplink, "--summary", "H.SUMMARY"},
      folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  Tally tally;
  for (const auto& entry : fs::directory_iterator(InboundOf(tosser)))
    tally.Posted += static_cast<int>(ReadPacketFile(entry.path()).size());
  const std::string log = Toss(crashmail, tosser);
  EXPECT_TRUE(fs::is_empty(InboundOf(tosser))) << log;
  EXPECT_TRUE(ReadMsgFolder(tosser / "msg/BAD").empty()) << log;

  int stored = 0;
  for (const TosserArea& area : areas) {
    const fs::path store = StoreOf(tosser, area.Tag);
    if (area.Jam && !fs::exists(store.string() + ".jhr")) continue;
    for (const StoredMessage& message : area.Jam ? ReadJamBase(store) : ReadMsgFolder(store)) {
      ++stored;
      tally.MsgIds += message.MsgIdCount;
      EXPECT_EQ(message.MsgIdCount, 1) << area.Tag << "\n" << message.Text;
      if (!area.Jam) ExpectOnlyOwnLines(message, "stored in " + area.Tag);
    }
  }
  EXPECT_EQ(stored, tally.Posted) << log;
  // What the tosser sent on: each downlink gets every message, whose SEEN-BY is the one
  // korvastat wrote with the tosser's and the downlinks' nodes added.
  for (const auto& entry : fs::directory_iterator(PacketsOf(tosser))) {
    for (const StoredMessage& message : ReadPacketFile(entry.path())) {
      const std::string where = "sent in " + entry.path().filename().string();
      ExpectOnlyOwnLines(message, where);
      std::vector<std::string> seenBy;
      for (const std::string& line : TextLines(message.Text))
        if (line.rfind("SEEN-BY:", 0) == 0) seenBy.push_back(line);
      tally.SeenByLines += static_cast<int>(seenBy.size());
      const std::vector<std::string> ours = {"SEEN-BY: 280/1 2 3 100"};
      tally.ForgedSeenBy += seenBy != ours ? 1 : 0;
      EXPECT_EQ(seenBy, ours) << where;
      EXPECT_EQ(message.MsgIdCount, 1) << where;
    }
  }
  // Each downlink's packet is named by its address in the log ("Sending X.pkt unpacked to
  // 2:280/2.0"); the packets hold as many messages each.
  for (const std::string& downlink : kDownlinks) {
    int sent = 0;
    for (const auto& entry : fs::directory_iterator(PacketsOf(tosser))) {
      const std::string name = entry.path().filename().string();
      if (log.find("Sending " + name + " unpacked to " + downlink + ".0") != std::string::npos)
        sent += static_cast<int>(ReadPacketFile(entry.path()).size());
    }
    tally.Exported[downlink] = sent;
    EXPECT_EQ(sent, tally.Posted) << downlink << "\n" << log;
  }
  std::cout << board << " board: " << tally.Posted << " messages posted, " << tally.MsgIds
            << " MSGIDs stored, " << tally.SeenByLines << " SEEN-BY lines sent on ("
            << tally.ForgedSeenBy << " of their messages with SEEN-BY entries not korvastat's)";
  for (const auto& [downlink, sent] : tally.Exported)
    std::cout << ", " << sent << " exported to " << downlink;
  std::cout << "\n";
  fs::remove_all(tosser);
  suite_test::RemoveScratchFolder(folder);
}

INSTANTIATE_TEST_SUITE_P(Boards, HostileNamesTosserTest, ::testing::Values("hostile", "forged"));

// The lines of a message between its kludges and its tear line.
std::vector<std::string> BodyOf(const StoredMessage& message) {
  std::vector<std::string> body;
  for (const std::string& line : TextLines(message.Text)) {
    if (line.rfind("--- ", 0) == 0) break;
    if (line.rfind("\x01", 0) != 0 && line.rfind("AREA:", 0) != 0) body.push_back(line);
  }
  return body;
}

// The trends' message of a board counted in two periods, its posters' names written to
// pass for lines of their own, tossed into a *.MSG and a JAM area: stored with the lines
// korvastat sent, each within 79 characters, the forged names inside them.
TEST(HostileNamesTosserTest, TheTrendsMessageIsStoredWithTheLinesItWasSent) {
  std::string why;
  const std::string crashmail = FindOrInstallCrashmail(why);
  if (crashmail.empty()) GTEST_SKIP() << why;
  const fs::path folder = suite_test::ScratchFolderForThisTest("tosser-trends");
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {}, {{1, "Forged"}});
  const std::vector<std::string> forged = {"A\r\nSEEN-BY: 1/1 280/2 280/3",
                                           "B\r\x01MSGID: 1:1/1 deadbeef",
                                           "C\r * Origin: x",
                                           "D\r--- x",
                                           "E\x8D\x01PATH: 1/1",
                                           std::string(35, 'L')};
  fixture::Board board;
  for (size_t period = 0; period < 2; ++period) {
    for (size_t k = period; k < forged.size(); ++k) {
      fixture::Message message;
      message.From = forged[k];
      board.Messages.push_back(message);
    }
    fixture::WriteMessageBase(folder / "msgbase", board);
    const std::vector<std::string> switches =
        period == 0 ? std::vector<std::string>{"/r", "/n"} : std::vector<std::string>{"/r"};
    ASSERT_EQ(fixture::RunProgram("korvanex", switches, folder).ExitCode, 0);
  }
  const std::vector<TosserArea> areas = {{"H.TRENDS", false}, {"H.TRENDS.JAM", true}};
  const fs::path tosser = MakeTosserFolder();
  WriteTosserSetup(tosser, kUplink, kFrom, "", areas, kDownlinks);
  for (const TosserArea& area : areas) {
    SCOPED_TRACE(area.Tag);
    const korvastat_test::Run run =
        RunKorvastat({"--packet", InboundOf(tosser).string(), "--uplink", kUplink, "--trends",
                      area.Tag, "--again"},
                     folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::vector<StoredMessage> sent;
    for (const auto& entry : fs::directory_iterator(InboundOf(tosser)))
      for (const StoredMessage& message : ReadPacketFile(entry.path())) sent.push_back(message);
    ASSERT_EQ(sent.size(), 1u);
    const std::string log = Toss(crashmail, tosser);
    EXPECT_TRUE(fs::is_empty(InboundOf(tosser))) << log;
    EXPECT_TRUE(ReadMsgFolder(tosser / "msg/BAD").empty()) << log;
    const fs::path store = StoreOf(tosser, area.Tag);
    const std::vector<StoredMessage> stored = area.Jam ? ReadJamBase(store) : ReadMsgFolder(store);
    ASSERT_EQ(stored.size(), 1u) << log;
    EXPECT_EQ(stored[0].MsgIdCount, 1) << stored[0].Text;
    EXPECT_TRUE(stored[0].Subject.starts_with("Trends, ")) << stored[0].Subject;
    if (!area.Jam) ExpectOnlyOwnLines(stored[0], "stored in " + area.Tag);
    const std::vector<std::string> body = BodyOf(stored[0]);
    EXPECT_EQ(body, BodyOf(sent[0]));
    for (const std::string& line : body) EXPECT_LE(line.size(), 79u) << line;
    // Every forged name is in the message, cleaned, in a line of a list or the top ten.
    const std::string text = stored[0].Text;
    for (const char* name : {"A__SEEN-BY: 1/1 280/2 280/3", "B__MSGID: 1:1/1 deadbeef",
                             "C_ * Origin: x", "D_--- x", "E__PATH: 1/1"})
      EXPECT_NE(text.find("  " + std::string(name)), std::string::npos) << name << "\n" << text;
  }
  fs::remove_all(tosser);
  suite_test::RemoveScratchFolder(folder);
}

}  // namespace
}  // namespace tosser_test
