// Directory settings joined with file names, and the tidying of the configured folders.
#include "shared/configured_folders.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace shared {
namespace {

namespace fs = std::filesystem;

TEST(FileInDirectoryTest, JoinsAsTheyStandExceptThatEmptyIsTheWorkingFolder) {
  struct Case {
    const char* Directory;
    const char* FileName;
    const char* Name;
  };
  const Case cases[] = {
      {"C:\\RA\\MSGBASE", "\\MSGHDR.BBS", "C:\\RA\\MSGBASE\\MSGHDR.BBS"},
      {"C:\\RA\\", "\\MSGINFO.BBS", "C:\\RA\\\\MSGINFO.BBS"},  // doubled, still one file
      {"lists", "/MESSAGES.RA", "lists/MESSAGES.RA"},
      {"C:", "\\SUMMARY.RPT", "C:\\SUMMARY.RPT"},  // a drive's root, as DOS has it
      {"", "\\GENERALC.DAT", "GENERALC.DAT"},      // never the host's root
      {"", "/AREAS.RPT", "AREAS.RPT"},
      {"", "\\\\x.rpt", "x.rpt"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileInDirectory(c.Directory, c.FileName), c.Name) << c.Name;
}

TEST(ConfiguredFoldersTest, TemporariesOfEndedRunsGoFromEveryConfiguredFolder) {
  const fs::path folder = suite_test::MakeScratchFolder("kvx-folders");
  suite_test::CurrentFolder working(folder);
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string ended = "." + std::to_string(child) + ".1";
  const std::string live = "." + std::to_string(getppid()) + ".1";  // a running process
  ConfigRecord record = fixture::TestConfig();
  record.SummaryPath.Assign("");  // the working folder
  for (const char* sub : {"msgbase", "data", "lists", "reports"}) fs::create_directories(sub);
  for (const char* name :
       {"data/.kvx~A.dat", "lists/.kvx~AREAS.RPT", "reports/.kvx~A.rpt", ".kvx~SUMMARY.RPT"}) {
    fixture::WriteBytes(std::string(name) + ended, {});
  }
  fixture::WriteBytes(std::string("data/.kvx~B.dat") + live, {});
  RemoveOrphansInConfiguredFolders(record);
  EXPECT_EQ(suite_test::EntriesOf("data"), std::set<std::string>{".kvx~B.dat" + live});
  EXPECT_TRUE(suite_test::EntriesOf("lists").empty());
  EXPECT_TRUE(suite_test::EntriesOf("reports").empty());
  EXPECT_EQ(suite_test::EntriesOf("."),
            (std::set<std::string>{"data", "lists", "msgbase", "reports"}));
}

}  // namespace
}  // namespace shared
