// korvastat's packets handed to a real tosser (Debian's crashmail): the demo board and both
// real boards posted into *.MSG and JAM areas, every message stored where it belongs with
// the report's lines as KORVANEX wrote them, a second run's packet stored as new messages,
// and a packet for another system refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/real_boards.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/reporter/expected_reports.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"
#include "tests/tosser/crashmail_setup.h"
#include "tests/tosser/stored_messages.h"

namespace tosser_test {
namespace {

namespace fs = std::filesystem;
using korvastat_test::RunKorvastat;
using suite_test::FindCaseBlind;

// These addresses and the password go to both the tosser's setup and korvastat's command line,
// except kFrom: the parameterised test gives it to the setup alone and expects korvastat to arrive
// at the same address by itself in MSGID and origin line.
constexpr const char* kUplink = "2:280/1";
constexpr const char* kFrom = "2:280/100";
constexpr const char* kPassword = "WEEKLY";
// Goes to korvastat through --summary, not through the tags file, and tells ExpectHoldsReport
// which subject to expect.
constexpr const char* kSummaryTag = "KVX.SUMMARY";

// One tagged area: its echo, and the report KORVANEX wrote for it.
struct PostedArea {
  std::string Tag;
  // Chooses the kind of store in the tosser's setup and the reader in StoredIn, so the two have to
  // agree.
  bool Jam = false;
  fs::path Report;
};

// The report's lines without their CR LF, its poster rows in korvastat's order: the DOS
// sort leaves equal counts in an order of its own, korvastat lists them by name, then
// address.
std::vector<std::string> ReportLines(const fs::path& report) {
  std::vector<std::string> lines;
  std::string text = suite_test::FileText(report);
  size_t start = 0;
  // When the loop ends, `start` lies just past the last CR LF, so it equals the text's size only
  // if nothing follows. For "a\r\nb\r\n" it goes 0, 3, 6, and 6 is the size.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << report << " does not end with CR LF";
  // Only the first unbroken run of poster rows is sorted; heading and closing lines stay where
  // they are. With no rows both iterators are the end and the sort does nothing.
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return expected::ReadAreaReportRow(line).has_value();
  });
  auto last = std::find_if(first, lines.end(), [](const std::string& line) {
    return !expected::ReadAreaReportRow(line).has_value();
  });
  // Posts are swapped between the two sides, which puts higher counts first, while name and
  // address ascend. With 9 posts in `a` and 5 in `b` the test is 5 < 9, so `a` comes first. Each
  // line in the range has parsed as a row, so the optionals hold a value.
  std::stable_sort(first, last, [](const std::string& a, const std::string& b) {
    const expected::AreaReportRow x = *expected::ReadAreaReportRow(a);
    const expected::AreaReportRow y = *expected::ReadAreaReportRow(b);
    return std::tie(y.Posts, x.Name, x.Address) < std::tie(x.Posts, y.Name, y.Address);
  });
  return lines;
}

std::vector<StoredMessage> StoredIn(const fs::path& tosser, const PostedArea& area) {
  const fs::path store = StoreOf(tosser, area.Tag);
  if (!area.Jam) return ReadMsgFolder(store);
  // A JAM area without a header file counts as empty. ReadJamBase would report a failure instead,
  // since it expects at least the fixed header.
  if (!fs::exists(store.string() + ".jhr")) return {};
  return ReadJamBase(store);
}

// The board's working folder in `scratch`, counted by KORVANEX with /r.
fs::path CountedBoard(const std::string& board, const fs::path& scratch) {
  fs::path folder;
  if (board == "demo") {
    folder = scratch / "board";
    fs::create_directories(folder);
    fixture::WriteDemoBoard(folder);
  } else {
    // The copy of a real board is not placed in `scratch`, so the caller has to remove it
    // separately.
    folder = fixture::CopyRealBoard(board);
  }
  // EXPECT, because gtest's ASSERT macros return without a value and can't be used in a function
  // that returns one.
  EXPECT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
  return folder;
}

// A tags file for every area of the board, *.MSG and JAM in turn; the areas as posted.
std::vector<PostedArea> TagEveryArea(const fs::path& folder) {
  // The order of the areas in the export decides which are *.MSG and which JAM. KORVANEX must have
  // run before, as the report files are looked up here.
  const korvastat_test::Run run = RunKorvastat({"--json"}, folder);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const nlohmann::json document = korvastat_test::ParseExport(run.Out);
  std::vector<PostedArea> areas;
  // The stream is flushed and closed when the function returns, before PostPacket starts korvastat
  // on the same folder.
  std::ofstream tags(folder / "korvastat.tags");
  tags << "# board  echo tag\n";
  for (const nlohmann::json& area : document["areas"]) {
    const std::string board = std::to_string(area["board"].get<int>());
    const std::string name = area["name"].get<std::string>();
    // The size is read before the new entry is added: the first area sees 0 and becomes *.MSG, the
    // second sees 1 and becomes JAM. The report's file name is made from at most the first eight
    // characters of the area's name.
    areas.push_back({"KVX.AREA" + board, areas.size() % 2 == 1,
                     FindCaseBlind(folder / "reports", name.substr(0, 8) + ".rpt")});
    tags << board << "\t" << areas.back().Tag << "   # " << name << "\n";
  }
  // Added to the list only, so that the tosser gets the area and the checks cover it; the tags
  // file has no line for it.
  areas.push_back({kSummaryTag, true, FindCaseBlind(folder / "reports", "SUMMARY.RPT")});
  return areas;
}

// The board's operator and name, code page 437, as korvanex.cfg holds them.
struct BoardNames {
  std::string OperatorName;
  std::string BoardName;
};

BoardNames NamesOf(const fs::path& folder) {
  const nlohmann::json board =
      korvastat_test::ParseExport(RunKorvastat({"--json"}, folder).Out)["board"];
  // The export is UTF-8, but the stored messages are compared byte by byte, so both names are
  // converted first.
  return {fixture::Utf8ToCp437(board["operator"].get<std::string>()),
          fixture::Utf8ToCp437(board["name"].get<std::string>())};
}

// Checks one stored message against its area's report. The ASSERT in here leaves only this
// function; the calling test goes on with its next area.
void ExpectHoldsReport(const StoredMessage& message, const PostedArea& area,
                       const BoardNames& board) {
  SCOPED_TRACE(area.Tag);
  EXPECT_EQ(message.From, board.OperatorName);
  EXPECT_EQ(message.To, "All");
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(message.Subject.rfind(area.Tag == kSummaryTag ? "Summary, " : "Top posters, ", 0), 0u)
      << message.Subject;
  // The space after the address is part of the check: without it "2:280/1001" or "2:280/100.3"
  // would pass as well.
  EXPECT_EQ(message.MsgId.rfind(std::string(kFrom) + " ", 0), 0u) << message.MsgId;
  const std::vector<std::string> expected = ReportLines(area.Report);
  const std::vector<std::string> stored = TextLines(message.Text);
  // std::search finds an empty sequence at once, so an empty report would otherwise match every
  // message.
  ASSERT_FALSE(expected.empty());
  // The report has to appear as one unbroken run in the same order; other lines may stand before
  // and after it.
  const auto at = std::search(stored.begin(), stored.end(), expected.begin(), expected.end());
  EXPECT_NE(at, stored.end()) << "the report's " << expected.size()
                              << " lines are not in the stored text:\n"
                              << message.Text;
  const std::string origin = " * Origin: " + board.BoardName + " (" + kFrom + ")";
  // The search goes on from where the report was found, so an origin line above it doesn't count.
  // If the report wasn't found, `at` is the end and this check fails too.
  EXPECT_NE(std::find(at, stored.end(), origin), stored.end()) << message.Text;
}

// For the test's log: the header and the first lines of the first stored message.
void ShowFirstLines(const std::vector<StoredMessage>& stored, const std::string& tag) {
  if (stored.empty()) return;
  std::cout << "stored in " << tag << ": From: " << stored[0].From << ", To: " << stored[0].To
            << ", Subject: " << stored[0].Subject << ", MSGID: " << stored[0].MsgId << "\n";
  const std::vector<std::string> lines = TextLines(stored[0].Text);
  for (size_t k = 0; k < lines.size() && k < 9; ++k) {
    std::string shown = lines[k];
    // Kludge lines start with the control byte 1, which is replaced by a visible "^A" in the log.
    if (!shown.empty() && shown[0] == '\x01') shown = "^A" + shown.substr(1);
    std::cout << "  " << shown << "\n";
  }
}

int StoredCount(const fs::path& tosser, const std::vector<PostedArea>& areas) {
  int count = 0;
  // Goes through StoredIn, so an area whose JAM base was never created adds 0.
  for (const PostedArea& area : areas) count += static_cast<int>(StoredIn(tosser, area).size());
  return count;
}

std::vector<std::string> BadPackets(const fs::path& tosser) {
  std::vector<std::string> names;
  // The extension is what tells a refused packet from one still waiting: after the packet for
  // another system exactly one such file is expected.
  for (const auto& entry : fs::directory_iterator(InboundOf(tosser)))
    if (entry.path().extension() == ".bad") names.push_back(entry.path().filename().string());
  return names;
}

// Posts the tallies, with --again when they were posted already.
korvastat_test::Run PostPacket(const fs::path& folder, const fs::path& tosser,
                               const std::string& uplink, bool again) {
  // korvastat writes straight into the tosser's inbound folder, so the next Toss picks the packet
  // up without a copying step.
  std::vector<std::string> arguments = {"--packet",   InboundOf(tosser).string(),
                                        "--uplink",   uplink,
                                        "--password", kPassword,
                                        "--summary",  kSummaryTag};
  if (again) arguments.push_back("--again");
  return RunKorvastat(arguments, folder);
}

// The parameter is the board's name. The plain TESTs below share the suite name but not this
// class, and don't collide with it, because the instantiated suite is called
// Boards/KorvastatTosserTest.
class KorvastatTosserTest : public ::testing::TestWithParam<const char*> {};

// Two rounds post the same tallies and toss them, then a third packet goes to an address that
// isn't the tosser's. The folders are removed only at the end, so a failed ASSERT leaves them in
// place for inspection.
TEST_P(KorvastatTosserTest, PacketsAreStoredAndAWrongOneRefused) {
  std::string why;
  const std::string crashmail = FindOrInstallCrashmail(why);
  // A machine without the tosser skips the test with the reason in `why`; it doesn't fail.
  if (crashmail.empty()) GTEST_SKIP() << why;
  const fs::path scratch = suite_test::ScratchFolderForThisTest("tosser");
  const fs::path folder = CountedBoard(GetParam(), scratch);
  const std::vector<PostedArea> areas = TagEveryArea(folder);
  std::vector<TosserArea> tosserAreas;
  // Tag and kind are copied from the list StoredIn uses later, so each store is read in the format
  // it was set up with.
  for (const PostedArea& area : areas) tosserAreas.push_back({area.Tag, area.Jam});
  const fs::path tosser = MakeTosserFolder();
  WriteTosserSetup(tosser, kUplink, kFrom, kPassword, tosserAreas);
  const BoardNames names = NamesOf(folder);

  // After round n each area must hold exactly n messages. The second round thus shows that a
  // repeated posting is neither dropped as a duplicate nor put in place of the first.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const korvastat_test::Run run = PostPacket(folder, tosser, kUplink, round > 1);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::string log = Toss(crashmail, tosser);
    std::cout << "crashmail, round " << round << ":\n" << log;
    // An empty folder shows that the packet was used up: one still waiting or renamed to .bad
    // would be found here.
    EXPECT_TRUE(fs::is_empty(InboundOf(tosser))) << log;
    EXPECT_TRUE(ReadMsgFolder(tosser / "msg/BAD").empty()) << log;
    if (round == 1) {
      // The first entry is *.MSG and the second JAM, so the log shows one message of each kind.
      for (size_t k = 0; k < 2; ++k) ShowFirstLines(StoredIn(tosser, areas[k]), areas[k].Tag);
    }
    for (const PostedArea& area : areas) {
      const std::vector<StoredMessage> stored = StoredIn(tosser, area);
      // Has to be an ASSERT: back() and the two indexes below need that many messages.
      ASSERT_EQ(stored.size(), static_cast<size_t>(round)) << area.Tag << "\n" << log;
      // Both readers return messages in stored order, so the last one is this round's.
      ExpectHoldsReport(stored.back(), area, names);
      if (round == 2) {
        // A tosser may recognise duplicates by MSGID, so a new posting needs a new one.
        EXPECT_NE(stored[0].MsgId, stored[1].MsgId) << area.Tag;
      }
    }
  }

  // korvastat itself is expected to succeed with this uplink; refusing the packet is the tosser's
  // part. --again is needed as the tallies have been posted twice by now.
  const korvastat_test::Run wrong = PostPacket(folder, tosser, "2:280/2", true);
  ASSERT_EQ(wrong.ExitCode, 0) << wrong.Err;
  const std::string log = Toss(crashmail, tosser);
  std::cout << "crashmail, a packet for 2:280/2:\n" << log;
  EXPECT_EQ(BadPackets(tosser).size(), 1u) << log;
  // Still the two messages per area from the rounds above: the refused packet added none.
  EXPECT_EQ(StoredCount(tosser, areas), 2 * static_cast<int>(areas.size())) << log;
  EXPECT_TRUE(ReadMsgFolder(tosser / "msg/BAD").empty()) << log;
  fs::remove_all(tosser);
  suite_test::RemoveScratchFolder(scratch);
  // The demo board lies inside `scratch` and went with it. The std::string makes this a comparison
  // of text; two const char* would be compared by address.
  if (std::string(GetParam()) != "demo") fs::remove_all(folder.parent_path());
}

// The report's lines of one stored part: its text without its kludges, its AREA line and
// what follows its tear line.
std::vector<std::string> BodyLines(const StoredMessage& part) {
  std::vector<std::string> lines;
  for (const std::string& line : TextLines(part.Text)) {
    // Checked before the kludges are skipped, so whatever follows the tear line, origin line
    // included, is left out. Blank lines are kept, because the joined parts are compared with the
    // report line by line.
    if (line.rfind("--- ", 0) == 0) break;
    if (line.rfind("\x01", 0) == 0 || line.rfind("AREA:", 0) == 0) continue;
    lines.push_back(line);
  }
  return lines;
}

// The report's heading: its lines up to the rule under the column names.
size_t HeadingSize(const std::vector<std::string>& report) {
  for (size_t k = 0; k < report.size(); ++k)
    if (report[k].rfind("~", 0) == 0) return k + 1;
  return 0;
}

// An area of 1024 posters, whose report of about 90 KB goes out in parts, posted into a
// *.MSG and a JAM area: after one toss every part is still well under 32 KB, carries its
// ^ASPLIT line and the report's heading, and the parts hold the report between them.
TEST(KorvastatTosserTest, AReportOver32KIsStoredInNumberedParts) {
  std::string why;
  const std::string crashmail = FindOrInstallCrashmail(why);
  if (crashmail.empty()) GTEST_SKIP() << why;
  const fs::path folder = suite_test::ScratchFolderForThisTest("tosser-parts");
  fixture::WriteTestFolder(folder, fixture::TestConfig("Big Board"), {}, {{3, "Crowded"}});
  std::vector<fixture::TallyPoster> posters;
  // The numbers repeat often among 1024 posters (1 to 40 and 3 to 92), which gives ReportLines
  // ties to settle.
  for (int k = 0; k < 1024; ++k) {
    std::string name = "Poster " + std::to_string(k);
    // The eleven posters 7, 107 and so on to 1007 get one and the same name, 14 bytes plus 21 x's,
    // 35 in all, with bytes above 127 in it. Only their addresses tell them apart.
    if (k % 100 == 7) name = "J\x81rgen M\x81ller " + std::string(35 - 14, 'x');
    posters.push_back({name, "2:280/" + std::to_string(k), static_cast<uint16_t>(1 + k % 40),
                       static_cast<uint16_t>(3 + k % 90)});
  }
  fixture::WriteTallyFile(folder / "data" / "Crowded.DAT", 740390, posters);
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
  // Board 3 is tagged twice, so one report is posted to two echoes and both kinds of store can be
  // checked against the same file.
  fixture::WriteBytes(folder / "korvastat.tags",
                      suite_test::BytesOf("3 CROWDED.MSG\n3 CROWDED.JAM\n"));
  const std::vector<PostedArea> areas = {
      {"CROWDED.MSG", false, FindCaseBlind(folder / "reports", "Crowded.rpt")},
      {"CROWDED.JAM", true, FindCaseBlind(folder / "reports", "Crowded.rpt")}};
  const fs::path tosser = MakeTosserFolder();
  // The empty password matches the korvastat call below, which passes none. The last argument adds
  // a further system; the packets under PacketsOf are read below to check the messages sent on.
  WriteTosserSetup(tosser, kUplink, kFrom, "", {{areas[0].Tag, false}, {areas[1].Tag, true}},
                   {"2:280/2"});
  const korvastat_test::Run run =
      RunKorvastat({"--packet", InboundOf(tosser).string(), "--uplink", kUplink}, folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string log = Toss(crashmail, tosser);
  std::cout << log;
  EXPECT_TRUE(fs::is_empty(InboundOf(tosser))) << log;
  EXPECT_TRUE(ReadMsgFolder(tosser / "msg/BAD").empty()) << log;
  const std::vector<std::string> report = ReportLines(areas[0].Report);
  EXPECT_GT(report.size(), 1024u);
  const auto heading = static_cast<long>(HeadingSize(report));
  // With a heading of 0 lines the comparison of each part's heading would pass without testing
  // anything.
  ASSERT_GT(heading, 0);
  const std::vector<std::string> headingLines(report.begin(), report.begin() + heading);
  std::vector<StoredMessage> sent;
  // The messages are collected from all packet files, so it doesn't matter how many files the
  // tosser spreads them over.
  for (const auto& entry : fs::directory_iterator(PacketsOf(tosser)))
    for (const StoredMessage& message : ReadPacketFile(entry.path())) sent.push_back(message);
  size_t largest = 0;
  for (const StoredMessage& message : sent) largest = std::max(largest, message.Text.size());
  std::cout << sent.size() << " parts sent on after one toss, the largest of " << largest
            << " bytes\n";
  EXPECT_LT(largest, 32000u);
  for (const PostedArea& area : areas) {
    SCOPED_TRACE(area.Tag);
    const std::vector<StoredMessage> parts = StoredIn(tosser, area);
    // About 90 KB in parts of less than 32000 bytes can't fit into two.
    ASSERT_GE(parts.size(), 3u) << log;
    // Both areas carry the same report and must be split alike, so the messages sent on are twice
    // the parts of either.
    EXPECT_EQ(sent.size(), 2 * parts.size());
    std::vector<std::string> lines;
    for (size_t k = 0; k < parts.size(); ++k) {
      const std::string count = std::to_string(k + 1) + " of " + std::to_string(parts.size());
      EXPECT_TRUE(parts[k].Subject.ends_with(", part " + count)) << parts[k].Subject;
      EXPECT_LT(parts[k].Text.size(), 32000u);
      // Only *.MSG keeps the kludges in the text; in a JAM base they are stored apart from it, as
      // subfields of the header.
      if (!area.Jam) {
        // For the first of three parts this is " 01/03 +++++++++++" and a CR. The fixed zero is
        // right for up to nine parts.
        const std::string split =
            " 0" + std::to_string(k + 1) + "/0" + std::to_string(parts.size()) + " +++++++++++\r";
        const size_t at = parts[k].Text.find("\x01SPLIT: ");
        ASSERT_NE(at, std::string::npos) << parts[k].Text;
        // Compares the end of the line: the find gives its CR, and the substring ends with that
        // CR. What stands between "SPLIT: " and the numbers isn't checked.
        EXPECT_EQ(
            parts[k].Text.substr(parts[k].Text.find('\r', at) + 1 - split.size(), split.size()),
            split);
      }
      std::vector<std::string> body = BodyLines(parts[k]);
      // The iterators at begin() + heading below are valid only if the part has at least that many
      // lines.
      ASSERT_GE(body.size(), headingLines.size());
      EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + heading), headingLines);
      // The heading comes with every part; the report holds it once.
      lines.insert(lines.end(), body.begin() + (k == 0 ? 0 : heading), body.end());
    }
    // Equality of the joined lines shows that no row was lost, doubled or moved where one part
    // ends and the next begins.
    EXPECT_EQ(lines, report);
  }
  fs::remove_all(tosser);
  suite_test::RemoveScratchFolder(folder);
}

// The board as a point of the tosser's node: the packet header carries the point (the
// net as -1, the real one beside it), and the tosser knows the point by it.
TEST(KorvastatTosserTest, APointPostsToItsBoss) {
  std::string why;
  const std::string crashmail = FindOrInstallCrashmail(why);
  if (crashmail.empty()) GTEST_SKIP() << why;
  const fs::path scratch = suite_test::ScratchFolderForThisTest("tosser-point");
  const fs::path folder = CountedBoard("demo", scratch);
  fixture::WriteBytes(folder / "korvastat.tags", suite_test::BytesOf("1 GENERAL\n"));
  const fs::path tosser = MakeTosserFolder();
  // Here the tosser takes 2:280/100, the address the boards post from in the first test, and the
  // board becomes point 3 below it. That is why korvastat is given --from this time.
  WriteTosserSetup(tosser, "2:280/100", "2:280/100.3", "", {{"GENERAL", true}});
  const korvastat_test::Run run = RunKorvastat(
      {"--packet", InboundOf(tosser).string(), "--uplink", "2:280/100", "--from", "2:280/100.3"},
      folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string log = Toss(crashmail, tosser);
  // The spaces on both sides keep a longer address such as 2:280/100.30 from matching.
  EXPECT_NE(log.find(" from 2:280/100.3 "), std::string::npos) << log;
  const std::vector<StoredMessage> stored = ReadJamBase(StoreOf(tosser, "GENERAL"));
  ASSERT_EQ(stored.size(), 1u) << log;
  EXPECT_EQ(stored[0].MsgId.rfind("2:280/100.3 ", 0), 0u) << stored[0].MsgId;
  EXPECT_TRUE(ReadMsgFolder(tosser / "msg/BAD").empty()) << log;
  fs::remove_all(tosser);
  suite_test::RemoveScratchFolder(scratch);
}

INSTANTIATE_TEST_SUITE_P(Boards, KorvastatTosserTest,
                         ::testing::Values("demo", "mk-3000", "golded-120"), [](const auto& board) {
                           // gtest doesn't accept a hyphen in a test name, so "mk-3000" becomes
                           // "mk_3000".
                           std::string name = board.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace tosser_test
