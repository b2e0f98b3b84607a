// A commit of several replacements, cut at every step, and what the next start makes of
// what it left: all the old files or all the new ones, never a mix.
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/replacements.h"
#include "platform/intent_record.h"
#include "platform/internal.h"
#include "platform/orphaned_temps.h"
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
      {CommitStep::Flushed, 0, &kOldState},     {CommitStep::RecordWhole, 0, &kNewState},
      {CommitStep::Renamed, 1, &kNewState},     {CommitStep::Renamed, 2, &kNewState},
      {CommitStep::Renamed, 3, &kNewState},     {CommitStep::Renamed, 4, &kNewState},
  };
  for (const KillPoint& point : points) {
    SCOPED_TRACE(std::to_string(static_cast<int>(point.Step)) + "/" + std::to_string(point.Renames));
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

TEST(CommitRecovery, WholeRecordWithSomeRenamesDoneIsCompleted) {
  ScratchFolder folder;
  WriteOldState();
  PutFile("korvan.num", "new korvan.num");   // renamed before the run ended
  PutFile("data/.kvx~GENERALC.dat.9.2", "new data/GENERALC.dat");
  PutFile("data/.kvx~SYSOP.dat.9.3", "new data/SYSOP.dat");
  PutFile("reports/.kvx~SUMMARY.RPT.9.4", "new reports/SUMMARY.RPT");
  const IntentRecord record{{{"./.kvx~korvan.num.9.1", "./korvan.num"},
                             {"data/.kvx~GENERALC.dat.9.2", "data/GENERALC.dat"},
                             {"data/.kvx~SYSOP.dat.9.3", "data/SYSOP.dat"},
                             {"reports/.kvx~SUMMARY.RPT.9.4", "reports/SUMMARY.RPT"}}};
  internal::WriteIntentRecord(record, Site::current());
  EXPECT_EQ(InspectIntentRecord(), IntentState::Whole);
  EXPECT_EQ(State().find("old general") != std::string::npos, true) << "Inspect changed a file";
  RecoverInterruptedCommit();
  EXPECT_EQ(State(), kNewState);
  EXPECT_EQ(TemporaryFileCount(), 0u);
  EXPECT_EQ(InspectIntentRecord(), IntentState::None);
  RecoverInterruptedCommit();   // nothing left to do
  EXPECT_EQ(State(), kNewState);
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
    PutFile(kIntentRecordName, std::string(whole.begin(), whole.begin() + static_cast<long>(length)));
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
  ExpectStop(kAccessDenied, [&] { RecoverInterruptedCommit(); },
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
  EXPECT_EQ(seen, (std::vector<std::string>{"0/0", "1/0 entries 4 old", "2/1", "2/2", "2/3", "2/4"}));
  EXPECT_EQ(State(), kNewState);
  EXPECT_FALSE(fs::exists(kIntentRecordName));
  EXPECT_EQ(PendingReplacementCount(), 0u);
}

TEST(CommitRecovery, UnreadableRecordStopsInsteadOfBeingIgnored) {
  ScratchFolder folder;
  fs::create_directory(kIntentRecordName);   // read() fails with EISDIR
  ExpectStop(kAccessDenied, [&] { InspectIntentRecord(); });
  ExpectStop(kAccessDenied, [&] { RecoverInterruptedCommit(); });
  EXPECT_TRUE(fs::is_directory(kIntentRecordName));
}

}  // namespace
}  // namespace dos
