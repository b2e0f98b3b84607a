// A commit of several replacements, cut at every step, and what the next start makes of
// what it left: all the old files or all the new ones, never a mix.
#include "platform/commit/commit_recovery.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/commit/content_crc.h"
#include "platform/commit/intent_record.h"
#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/files/replacements_testing.h"
#include "platform/host/test_seams.h"
#include "platform/run/orphaned_temps.h"
#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using suite_test::ExpectStop;
using suite_test::FileText;
using suite_test::PutFile;
using suite_test::ScratchFolder;
using suite_test::WriteText;

// The files of the commit: two that exist, one in a sub-folder and one that is new.
const char* const kTargets[] = {"korvan.num", "data/GENERALC.dat", "data/SYSOP.dat",
                                "reports/SUMMARY.RPT"};

void WriteOldState() {
  PutFile("korvan.num", "old pointer");
  PutFile("data/GENERALC.dat", "old general");
  PutFile("reports/SUMMARY.RPT", "old summary");
  fs::create_directories("data");
}

// Every target's content, "-" for a file that is not there.
std::string State() {
  std::string state;
  for (const char* target : kTargets)
    state += std::string(target) + "=" + (fs::exists(target) ? FileText(target) : "-") + ";";
  return state;
}

const std::string kOldState =
    "korvan.num=old pointer;data/GENERALC.dat=old general;data/SYSOP.dat=-;"
    "reports/SUMMARY.RPT=old summary;";
const std::string kNewState =
    "korvan.num=new korvan.num;data/GENERALC.dat=new data/GENERALC.dat;"
    "data/SYSOP.dat=new data/SYSOP.dat;reports/SUMMARY.RPT=new reports/SUMMARY.RPT;";

// Creates every target anew with "new <name>", all kept pending.
void CreatePendingState() {
  for (const char* target : kTargets) {
    File file = Create(target);
    WriteText(file, std::string("new ") + target);
    CloseDeferred(file);
  }
}

// The suite's temporary files left in the folders of the commit.
size_t TemporaryFileCount() {
  size_t count = 0;
  for (const char* folder : {".", "data", "reports"})
    for (const auto& entry : fs::directory_iterator(folder))
      if (TempOwner(entry.path().filename().string())) ++count;
  return count;
}

CommitStep killStep = CommitStep::Flushed;
size_t killRenames = 0;

void KillAtChosenStep(CommitStep step, size_t renames) {
  if (step == killStep && renames == killRenames) raise(SIGKILL);
}

TEST(CommitRecovery, EveryCutOfACommitLeavesOldOrNewAfterTheNextStart) {
  struct KillPoint {
    CommitStep Step;
    size_t Renames;
    const std::string* After;
  };
  const KillPoint points[] = {
      {CommitStep::Flushed, 0, &kOldState}, {CommitStep::RecordWhole, 0, &kNewState},
      {CommitStep::Renamed, 1, &kNewState}, {CommitStep::Renamed, 2, &kNewState},
      {CommitStep::Renamed, 3, &kNewState}, {CommitStep::Renamed, 4, &kNewState},
  };
  for (const KillPoint& point : points) {
    SCOPED_TRACE(std::to_string(static_cast<int>(point.Step)) + "/" +
                 std::to_string(point.Renames));
    ScratchFolder folder;
    WriteOldState();
    killStep = point.Step;
    killRenames = point.Renames;
    ExpectStop(128 + SIGKILL, [&] {
      SetCommitStepHookForTesting(KillAtChosenStep);
      CreatePendingState();
      CommitReplacements();
    });
    const IntentState left = InspectIntentRecord();
    EXPECT_EQ(left, point.Step == CommitStep::Flushed ? IntentState::None : IntentState::Whole);
    RecoverInterruptedCommit();
    EXPECT_EQ(State(), *point.After);
    EXPECT_FALSE(fs::exists(kIntentRecordName));
    // A commit cut before its record leaves temporaries of a process that is gone.
    for (const char* sub : {".", "data", "reports"}) RemoveOrphanedTemporaries(sub);
    EXPECT_EQ(TemporaryFileCount(), 0u);
  }
}

// The entry that replaces `target` with "new <target>" through `temp`.
IntentEntry NewContentEntry(const std::string& temp, const std::string& target) {
  const std::string content = "new " + target.substr(target.starts_with("./") ? 2 : 0);
  const std::span bytes(reinterpret_cast<const uint8_t*>(content.data()), content.size());
  return {temp, target, content.size(), ExtendContentCrc(0, bytes)};
}

// The record of a commit of every target, with the temporaries of process 9.
IntentRecord RecordOfEveryTarget() {
  return {{NewContentEntry("./.kvx~korvan.num.9.1", "./korvan.num"),
           NewContentEntry("data/.kvx~GENERALC.dat.9.2", "data/GENERALC.dat"),
           NewContentEntry("data/.kvx~SYSOP.dat.9.3", "data/SYSOP.dat"),
           NewContentEntry("reports/.kvx~SUMMARY.RPT.9.4", "reports/SUMMARY.RPT")}};
}

TEST(CommitRecovery, WholeRecordWithSomeRenamesDoneIsCompleted) {
  ScratchFolder folder;
  WriteOldState();
  PutFile("korvan.num", "new korvan.num");  // renamed before the run ended
  PutFile("data/.kvx~GENERALC.dat.9.2", "new data/GENERALC.dat");
  PutFile("data/.kvx~SYSOP.dat.9.3", "new data/SYSOP.dat");
  PutFile("reports/.kvx~SUMMARY.RPT.9.4", "new reports/SUMMARY.RPT");
  internal::WriteIntentRecord(RecordOfEveryTarget(), Site::current());
  EXPECT_EQ(InspectIntentRecord(), IntentState::Whole);
  EXPECT_EQ(State().find("old general") != std::string::npos, true) << "Inspect changed a file";
  RecoverInterruptedCommit();
  EXPECT_EQ(State(), kNewState);
  EXPECT_EQ(TemporaryFileCount(), 0u);
  EXPECT_EQ(InspectIntentRecord(), IntentState::None);
  RecoverInterruptedCommit();  // nothing left to do
  EXPECT_EQ(State(), kNewState);
}

// A whole record whose new content is lost in part (a power loss took a temporary that
// was never flushed, or someone removed one): while no file has its new content the old
// state stands; once one has, the start stops over the mix and changes nothing.
TEST(CommitRecovery, LostNewContentGivesTheOldStateOrStopsOverTheMix) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;  // beside the old state
    int Stop;                                                // 0: the start goes on
    const std::string* After;                                // the state after the start
    const char* Words;                                       // in the report line of a stop
  };
  const std::string mixed =
      "korvan.num=new korvan.num;data/GENERALC.dat=old general;data/SYSOP.dat=-;"
      "reports/SUMMARY.RPT=old summary;";
  const Case cases[] = {
      {"the pointer's temporary missing, nothing renamed",
       {{"data/.kvx~GENERALC.dat.9.2", "new data/GENERALC.dat"},
        {"data/.kvx~SYSOP.dat.9.3", "new data/SYSOP.dat"},
        {"reports/.kvx~SUMMARY.RPT.9.4", "new reports/SUMMARY.RPT"}},
       0,
       &kOldState,
       ""},
      {"a temporary cut short, nothing renamed",
       {{"./.kvx~korvan.num.9.1", "new korvan.num"},
        {"data/.kvx~GENERALC.dat.9.2", "new data/GENERAL"},
        {"data/.kvx~SYSOP.dat.9.3", "new data/SYSOP.dat"},
        {"reports/.kvx~SUMMARY.RPT.9.4", "new reports/SUMMARY.RPT"}},
       0,
       &kOldState,
       ""},
      {"the pointer renamed, a tally's temporary missing",
       {{"korvan.num", "new korvan.num"},
        {"reports/.kvx~SUMMARY.RPT.9.4", "new reports/SUMMARY.RPT"}},
       kFileNotFound,
       &mixed,
       "data/GENERALC.dat is lost \\(its temporary [^ ]+ is missing"},
      {"the pointer renamed, a tally's temporary damaged",
       {{"korvan.num", "new korvan.num"},
        {"data/.kvx~GENERALC.dat.9.2", "new data/GENERALC.daX"},
        {"data/.kvx~SYSOP.dat.9.3", "new data/SYSOP.dat"},
        {"reports/.kvx~SUMMARY.RPT.9.4", "new reports/SUMMARY.RPT"}},
       kHardwareFailure,
       &mixed,
       "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchFolder folder;
    WriteOldState();
    for (const auto& [name, content] : c.Files) PutFile(name, content);
    internal::WriteIntentRecord(RecordOfEveryTarget(), Site::current());
    if (c.Stop == 0) {
      RecoverInterruptedCommit();
      EXPECT_FALSE(fs::exists(kIntentRecordName));
      EXPECT_EQ(TemporaryFileCount(), 0u);
    } else {
      const size_t temporaries = TemporaryFileCount();
      ExpectStop(
          c.Stop, [] { RecoverInterruptedCommit(); },
          suite_test::ErrorsMatching(std::string("mix of two runs.*") + c.Words + "|" + c.Words +
                                     ".*mix of two runs"));
      EXPECT_TRUE(fs::exists(kIntentRecordName));
      EXPECT_EQ(TemporaryFileCount(), temporaries) << "the stop changed nothing";
    }
    EXPECT_EQ(State(), *c.After);
  }
}

// A record of the earlier layout names no content: a temporary that is gone was renamed.
TEST(CommitRecovery, RecordOfTheEarlierLayoutIsCompleted) {
  ScratchFolder folder;
  WriteOldState();
  PutFile("korvan.num", "new korvan.num");
  PutFile("data/.kvx~GENERALC.dat.9.2", "new data/GENERALC.dat");
  std::string bytes = "KVXI";
  std::string entries;
  for (const char* path : {"./.kvx~korvan.num.9.1", "./korvan.num", "data/.kvx~GENERALC.dat.9.2",
                           "data/GENERALC.dat"}) {
    entries += static_cast<char>(std::strlen(path));
    entries += '\0';
    entries += path;
  }
  auto put32 = [](std::string& out, size_t value) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
  };
  put32(bytes, 2);
  put32(bytes, entries.size());
  bytes += entries;
  put32(bytes, Crc32(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
  PutFile(kIntentRecordName, bytes);
  EXPECT_EQ(InspectIntentRecord(), IntentState::Whole);
  RecoverInterruptedCommit();
  EXPECT_EQ(FileText("korvan.num"), "new korvan.num");
  EXPECT_EQ(FileText("data/GENERALC.dat"), "new data/GENERALC.dat");
  EXPECT_FALSE(fs::exists(kIntentRecordName));
}

TEST(CommitRecovery, TornRecordLeavesTheOldFilesAndRemovesItsTemporaries) {
  const IntentRecord record{{{"./.kvx~korvan.num.9.1", "./korvan.num"},
                             {"data/.kvx~GENERALC.dat.9.2", "data/GENERALC.dat"}}};
  const std::vector<uint8_t> whole = EncodeIntentRecord(record);
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    ScratchFolder folder;
    WriteOldState();
    PutFile("./.kvx~korvan.num.9.1", "new korvan.num");
    PutFile("data/.kvx~GENERALC.dat.9.2", "new data/GENERALC.dat");
    PutFile(kIntentRecordName,
            std::string(whole.begin(), whole.begin() + static_cast<long>(length)));
    EXPECT_EQ(InspectIntentRecord(), IntentState::Torn);
    RecoverInterruptedCommit();
    EXPECT_EQ(State(), kOldState);
    EXPECT_FALSE(fs::exists(kIntentRecordName));
    const size_t salvaged = SalvageIntentEntries(std::span(whole).first(length)).size();
    EXPECT_EQ(TemporaryFileCount(), record.Entries.size() - salvaged);
  }
}

TEST(CommitRecovery, RecordThatCantBeWrittenChangesNothing) {
  ScratchFolder folder;
  WriteOldState();
  ExpectStop(kDiskFull, [&] {
    CreatePendingState();
    FailWritesForTesting(ENOSPC);
    CommitReplacements();
  });
  EXPECT_EQ(State(), kOldState);
  EXPECT_FALSE(fs::exists(kIntentRecordName));
  EXPECT_EQ(TemporaryFileCount(), 0u);
}

TEST(CommitRecovery, FailedRenameStopsAndTheNextStartCompletesTheCommit) {
  ScratchFolder folder;
  WriteOldState();
  // Both stops name the file: as the program formed it while it commits, by its file
  // name when a later start finishes the commit.
  ExpectStop(
      kAccessDenied,
      [&] {
        CreatePendingState();
        // The third target turns into a folder with something in it: its rename fails.
        fs::create_directories("data/SYSOP.dat/inside");
        CommitReplacements();
      },
      suite_test::ErrorsMatching("^[a-z_]+: can't put in place data.SYSOP.dat "
                                 "\\(/[^()]*/data/SYSOP.dat\\): access denied: "));
  EXPECT_EQ(InspectIntentRecord(), IntentState::Whole);
  EXPECT_EQ(FileText("korvan.num"), "new korvan.num");
  EXPECT_EQ(FileText("reports/SUMMARY.RPT"), "old summary");
  SCOPED_TRACE("a start that can't complete the commit must not go on");
  ExpectStop(
      kAccessDenied, [&] { RecoverInterruptedCommit(); },
      suite_test::ErrorsMatching("^[a-z_]+: can't put in place SYSOP.dat "
                                 "\\(/[^()]*/data/SYSOP.dat\\): access denied: "));
  fs::remove_all("data/SYSOP.dat");
  RecoverInterruptedCommit();
  EXPECT_EQ(State(), kNewState);
  EXPECT_EQ(TemporaryFileCount(), 0u);
}

TEST(CommitRecovery, CommitNamesEveryReplacementBeforeTheFirstRename) {
  ScratchFolder folder;
  WriteOldState();
  CreatePendingState();
  static std::vector<std::string> seen;
  seen.clear();
  SetCommitStepHookForTesting([](CommitStep step, size_t renames) {
    std::string at = std::to_string(static_cast<int>(step)) + "/" + std::to_string(renames);
    if (step == CommitStep::RecordWhole) {
      std::string bytes = FileText(kIntentRecordName);
      auto record = DecodeIntentRecord(std::vector<uint8_t>(bytes.begin(), bytes.end()));
      at += record ? " entries " + std::to_string(record->Entries.size()) : " torn";
      at += State() == kOldState ? " old" : " changed";
    }
    seen.push_back(at);
  });
  CommitReplacements();
  SetCommitStepHookForTesting(nullptr);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"0/0", "1/0 entries 4 old", "2/1", "2/2", "2/3", "2/4"}));
  EXPECT_EQ(State(), kNewState);
  EXPECT_FALSE(fs::exists(kIntentRecordName));
  EXPECT_EQ(PendingReplacementCount(), 0u);
}

// The length and CRC that korvan.int gives each temporary are those of the bytes it
// holds, whether they went out gathered, in one large piece straight to the host, mixed,
// or rewritten in place.
TEST(CommitRecovery, RecordProvesTheContentOfEveryTemporaryHoweverItWasWritten) {
  struct Case {
    const char* Label;
    std::vector<size_t> Pieces;  // written one after another
    bool RewriteStart;           // then the first bytes written again
  };
  const Case kCases[] = {
      {"small pieces", {10, 200, 3000}, false},   {"one large piece", {40000}, false},
      {"small then large", {100, 70000}, false},  {"large then small", {50000, 7}, false},
      {"rewritten in place", {100, 40000}, true},
  };
  for (const Case& testCase : kCases) {
    SCOPED_TRACE(testCase.Label);
    ScratchFolder folder;
    std::vector<uint8_t> written;
    File file = Create("REPORT.RPT");
    for (size_t size : testCase.Pieces) {
      std::vector<uint8_t> piece(size);
      for (size_t k = 0; k < size; ++k) piece[k] = static_cast<uint8_t>(written.size() + k * 7);
      Write(file, piece);
      written.insert(written.end(), piece.begin(), piece.end());
    }
    if (testCase.RewriteStart) {
      Seek(file, 0);
      const std::vector<uint8_t> again(5, 0xEE);
      Write(file, again);
      std::copy(again.begin(), again.end(), written.begin());
    }
    CloseDeferred(file);
    static std::optional<IntentEntry> recorded;
    recorded.reset();
    SetCommitStepHookForTesting([](CommitStep step, size_t) {
      if (step != CommitStep::RecordWhole) return;
      std::string bytes = FileText(kIntentRecordName);
      auto record = DecodeIntentRecord(std::vector<uint8_t>(bytes.begin(), bytes.end()));
      if (record && record->Entries.size() == 1) recorded = record->Entries[0];
    });
    CommitReplacements();
    SetCommitStepHookForTesting(nullptr);
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->Length, written.size());
    EXPECT_EQ(recorded->Crc, ExtendContentCrc(0, written));
    const std::string onDisk = FileText("REPORT.RPT");
    EXPECT_EQ(std::vector<uint8_t>(onDisk.begin(), onDisk.end()), written);
  }
}

TEST(CommitRecovery, UnreadableRecordStopsInsteadOfBeingIgnored) {
  ScratchFolder folder;
  fs::create_directory(kIntentRecordName);  // read() fails with EISDIR
  ExpectStop(kAccessDenied, [&] { InspectIntentRecord(); });
  ExpectStop(kAccessDenied, [&] { RecoverInterruptedCommit(); });
  EXPECT_TRUE(fs::is_directory(kIntentRecordName));
}

}  // namespace
}  // namespace dos
