// Temporary files of ended runs go; those of running processes, and every other file, stay.
#include "platform/run/orphaned_temps.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/files/replacements_testing.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using suite_test::AllEntriesOf;
using suite_test::FileText;
using suite_test::PutFile;
using suite_test::ScratchFolder;

// The id of a process that has ended and been reaped.
int EndedProcess() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// The name of the temporary file that `create` makes in `folder`: its one new entry.
std::string TempNameOfCreate(const fs::path& folder, const std::function<void()>& create) {
  const std::set<std::string> before = AllEntriesOf(folder);
  create();
  std::set<std::string> after = AllEntriesOf(folder);
  for (const std::string& name : before) after.erase(name);
  EXPECT_EQ(after.size(), 1u);
  return after.empty() ? std::string() : *after.begin();
}

TEST(OrphanedTemps, OwnerAndTargetAreReadFromTheName) {
  struct Case {
    const char* Name;
    std::optional<int> Owner;
    std::optional<std::string> Target;
  };
  const Case cases[] = {
      {".kvx~korvan.num.1234.1", 1234, "korvan.num"},
      {".kvx~GENERALC.dat.77.12", 77, "GENERALC.dat"},  // a dot inside the target's name
      {".kvx~5f3a21c0.pkt.400.0", 400, "5f3a21c0.pkt"},
      {".kvx~.9.3", 9, ""},
      {".kvx~korvan.num.0.1", std::nullopt, std::nullopt},  // no process has id 0
      {".kvx~korvan.num.12x.1", std::nullopt, std::nullopt},
      {".kvx~korvan.num.1234", std::nullopt, std::nullopt},  // no counter
      {".kvx~korvan.num.1234.", std::nullopt, std::nullopt},
      {".kvx~korvan.num.99999999999.1", std::nullopt, std::nullopt},
      {"korvan.num.1234.1", std::nullopt, std::nullopt},  // not a temporary file
      {".kvx", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TempOwner(c.Name), c.Owner) << c.Name;
    EXPECT_EQ(TempTarget(c.Name), c.Target) << c.Name;
  }
}

TEST(OrphanedTemps, OnlyFilesOfEndedProcessesAreRemoved) {
  ScratchFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  const std::string self = std::to_string(getpid());
  const std::string parent = std::to_string(getppid());
  PutFile("data/.kvx~GENERALC.dat." + ended + ".1", "killed run");
  PutFile("data/.kvx~SYSOP.dat." + ended + ".2", "killed run");
  // Left by an earlier process of this id (before a reboot): an orphan too.
  PutFile("data/.kvx~GENERALC.dat." + self + ".3", "a run before a reboot");
  File ownFile;  // this process's own, open
  const std::string own = TempNameOfCreate("data", [&] { ownFile = Create("data/SYSOP.dat"); });
  PutFile("data/.kvx~SUMMARY.RPT." + parent + ".1", "a live run");
  PutFile("data/.kvx~notes", "no owner to tell");
  PutFile("data/GENERALC.DAT", "tallies");
  PutFile("data/readme." + ended + ".1", "not the suite's");
  RemoveOrphanedTemporaries("DATA");  // a DOS name, matched without regard to case
  EXPECT_EQ(AllEntriesOf("data"),
            (std::set<std::string>{own, ".kvx~SUMMARY.RPT." + parent + ".1", ".kvx~notes",
                                   "GENERALC.DAT", "readme." + ended + ".1"}));
  CloseDeferred(ownFile);
  RemoveOrphanedTemporaries("data");
  EXPECT_TRUE(AllEntriesOf("data").contains(own)) << "a pending temporary is this run's too";
  DiscardReplacements();
}

// Where no other run is live, a live process's id on a file says nothing: every temporary
// but this process's own goes.
TEST(OrphanedTemps, EveryOtherTemporaryGoesWhenNoOtherRunIsLive) {
  ScratchFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  const std::string self = std::to_string(getpid());
  const std::string parent = std::to_string(getppid());
  PutFile("site/.kvx~index.html." + ended + ".1", "killed run");
  PutFile("site/.kvx~index-area-1.html." + parent + ".4", "a process of the killed run's id");
  PutFile("site/.kvx~index.html." + self + ".9", "this id, before a reboot");
  File ownFile;
  const std::string own = TempNameOfCreate("site", [&] { ownFile = Create("site/index.html"); });
  PutFile("site/index.html.7.1", "not the suite's");
  RemoveEveryOtherTemporary("SITE");
  EXPECT_EQ(AllEntriesOf("site"), (std::set<std::string>{own, "index.html.7.1"}));
  CloseQuietly(ownFile);
}

// Process ids come round: a running process that started after a temporary was last
// written did not write it, so the file carrying its id is an orphan; one written since
// that process started stays.
TEST(OrphanedTemps, FileOlderThanTheRunningProcessOfItsIdIsAnOrphan) {
  ScratchFolder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[1]);
    char byte;
    while (read(ready[0], &byte, 1) < 0) {
    }
    _exit(0);
  }
  close(ready[0]);
  const std::string id = std::to_string(child);
  const std::string before = ".kvx~GENERALC.dat." + id + ".1";
  const std::string since = ".kvx~SYSOP.dat." + id + ".1";
  PutFile("data/" + before, "left by an earlier process of this id");
  PutFile("data/" + since, "written by the running one");
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time("data/" + before, anHourAgo);
  RemoveOrphanedTemporaries("data");
  const std::set<std::string> left = AllEntriesOf("data");
  close(ready[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(left, (std::set<std::string>{since}));
}

// A temporary's name that a file of an earlier process of the same id still holds is
// passed over for the next free one; the file in the way stays as it was.
TEST(OrphanedTemps, CreateWhoseTemporaryNameIsTakenPicksTheNextFreeOne) {
  ScratchFolder folder;
  const std::string self = std::to_string(getpid());
  File probe;
  const std::string probeName = TempNameOfCreate(".", [&] { probe = Create("GENERALC.DAT"); });
  const size_t counterAt = probeName.rfind('.') + 1;
  const int next = std::stoi(probeName.substr(counterAt)) + 1;
  CloseQuietly(probe);
  for (int counter = next; counter < next + 40; ++counter)
    PutFile(".kvx~GENERALC.DAT." + self + "." + std::to_string(counter), "earlier boot");
  File file;
  const std::string name = TempNameOfCreate(".", [&] { file = Create("GENERALC.DAT"); });
  EXPECT_EQ(name, ".kvx~GENERALC.DAT." + self + "." + std::to_string(next + 40));
  suite_test::WriteText(file, "new tallies");
  Close(file);
  EXPECT_EQ(FileText("GENERALC.DAT"), "new tallies");
  EXPECT_EQ(FileText(".kvx~GENERALC.DAT." + self + "." + std::to_string(next)), "earlier boot");
}

TEST(OrphanedTemps, MissingFolderIsPassedOver) {
  ScratchFolder folder;
  RemoveOrphanedTemporaries("no\\such\\folder");
  RemoveOrphanedTemporaries("Z:\\RA");
  EXPECT_TRUE(AllEntriesOf(".").empty());
}

}  // namespace
}  // namespace dos
