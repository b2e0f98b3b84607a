#include "shared/file_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files/dos_files.h"
#include "platform/host/ascii_case.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace shared {
namespace {

using suite_test::PutFile;
using suite_test::ScratchFolder;

TEST(FileExistsTest, TrueOnlyForFilesThatOpenForReadingAndWriting) {
  ScratchFolder folder;
  PutFile("plain.dat", "x");
  PutFile("locked.dat", "x");
  chmod("locked.dat", 0444);
  std::filesystem::create_directory("folder");
  PutFile("folder/Inner.BBS", "x");
  struct {
    const char* Name;
    bool Exists;
  } cases[] = {
      {"plain.dat", true},
      {"PLAIN.DAT", true},
      {"missing.dat", false},
      {"locked.dat", false},
      {"folder", false},
      {"FOLDER\\inner.bbs", true},
      {"folder\\\\INNER.BBS", true},
      {"nofolder\\inner.bbs", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.Name), c.Exists) << c.Name;
}

// A failed probe leaves nothing behind: the next operation succeeds or fails on its own.
TEST(FileExistsTest, FailedProbeLeavesNoErrorPending) {
  ScratchFolder folder;
  PutFile("there.dat", "abc");
  ASSERT_FALSE(FileExists("absent.dat"));
  dos::File file = dos::OpenReadWrite("there.dat");
  std::array<uint8_t, 3> bytes{};
  EXPECT_EQ(dos::TryReadExact(file, bytes), 0);
  dos::Close(file);
  EXPECT_TRUE(FileExists("there.dat"));
}

// The suite's one letter fold, as the name lookups and the author index take it.
TEST(UpperCopyTest, OnlyAToZBecomeCapitals) {
  struct {
    std::string_view In, Out;
  } cases[] = {
      {"", ""},
      {"Joe Miller", "JOE MILLER"},
      {"pat o'brien, jr. 2nd", "PAT O'BRIEN, JR. 2ND"},
      {"J\x81rgen M\x81ller", "J\x81RGEN M\x81LLER"},  // 0x81 (small u umlaut) stays
      {"\x84`{az}~@[AZ]", "\x84`{AZ}~@[AZ]"},          // the neighbours of a-z stay
      {std::string_view("a\0b", 3), std::string_view("A\0B", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ascii::UpperCopy(c.In), c.Out) << c.In;
    EXPECT_TRUE(ascii::EqualNoCase(c.In, c.Out)) << c.In;
  }
}

}  // namespace
}  // namespace shared
