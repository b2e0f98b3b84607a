// Temporary files of ended runs go; those of running processes, and every other file, stay.
#include "platform/orphaned_temps.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>


namespace dos {
namespace {

using suite_test::AllEntriesOf;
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

TEST(OrphanedTemps, OwnerIsReadFromTheName) {
  struct Case {
    const char* Name;
    std::optional<int> Owner;
  };
  const Case cases[] = {
      {".kvx~korvan.num.1234.1", 1234},
      {".kvx~GENERALC.dat.77.12", 77},   // a dot inside the target's name
      {".kvx~.9.3", 9},
      {".kvx~korvan.num.0.1", std::nullopt},   // no process has id 0
      {".kvx~korvan.num.12x.1", std::nullopt},
      {".kvx~korvan.num.1234", std::nullopt},  // no counter
      {".kvx~korvan.num.1234.", std::nullopt},
      {".kvx~korvan.num.99999999999.1", std::nullopt},
      {"korvan.num.1234.1", std::nullopt},     // not a temporary file
      {".kvx", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TempOwner(c.Name), c.Owner) << c.Name;
}

TEST(OrphanedTemps, OnlyFilesOfEndedProcessesAreRemoved) {
  ScratchFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  const std::string self = std::to_string(getpid());
  const std::string parent = std::to_string(getppid());
  PutFile("data/.kvx~GENERALC.dat." + ended + ".1", "killed run");
  PutFile("data/.kvx~SYSOP.dat." + ended + ".2", "killed run");
  PutFile("data/.kvx~GENERALC.dat." + self + ".3", "this run");
  PutFile("data/.kvx~SUMMARY.RPT." + parent + ".1", "a live run");
  PutFile("data/.kvx~notes", "no owner to tell");
  PutFile("data/GENERALC.DAT", "tallies");
  PutFile("data/readme." + ended + ".1", "not the suite's");
  RemoveOrphanedTemporaries("DATA");   // a DOS name, matched without regard to case
  EXPECT_EQ(AllEntriesOf("data"),
            (std::set<std::string>{".kvx~GENERALC.dat." + self + ".3",
                                      ".kvx~SUMMARY.RPT." + parent + ".1", ".kvx~notes",
                                      "GENERALC.DAT", "readme." + ended + ".1"}));
}

TEST(OrphanedTemps, MissingFolderIsPassedOver) {
  ScratchFolder folder;
  RemoveOrphanedTemporaries("no\\such\\folder");
  RemoveOrphanedTemporaries("Z:\\RA");
  EXPECT_TRUE(AllEntriesOf(".").empty());
}

}  // namespace
}  // namespace dos
