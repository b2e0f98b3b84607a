// FileIsPresent: "missing" only for a file that is not there (or read-only); every other
// failure to reach it stops the program, never passes for a missing file.
#include "platform/files/file_presence.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/files/replacements_testing.h"
#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using suite_test::ExpectStop;
using suite_test::PutFile;
using suite_test::ScratchFolder;
using suite_test::UseUpFileDescriptors;

TEST(FileIsPresent, AnswersForFilesThatAreThereOrNot) {
  ScratchFolder folder;
  PutFile("korvan.num", "ab");
  PutFile("data/generald.dat", "tallies");
  PutFile("locked.dat", "ro");
  chmod("locked.dat", 0444);
  fs::create_symlink("nowhere", "dangling.dat");
  File pending = Create("new.dat");
  CloseDeferred(pending);
  struct Case {
    const char* Name;
    bool Present;
  };
  const Case cases[] = {
      {"korvan.num", true},         {"KORVAN.NUM", true},
      {"data\\GENERALD.DAT", true},                         // found by the case-insensitive listing
      {"absent.num", false},        {"locked.dat", false},  // the create over it then stops with 5
      {"dangling.dat", false},      {"NEW.DAT", true},      // the pending new content counts
  };
  for (const Case& c : cases) EXPECT_EQ(FileIsPresent(c.Name), c.Present) << c.Name;
  DiscardReplacements();
}

TEST(FileIsPresent, FailuresOtherThanAbsenceStop) {
  ScratchFolder folder;
  PutFile("korvan.num", "ab");
  PutFile("data/generald.dat", "tallies");
  fs::create_directory("folder.num");
  fs::create_symlink("loop.num", "loop.num");
  ExpectStop(kAccessDenied, [&] { FileIsPresent("folder.num"); });
  ExpectStop(kPathNotFound, [&] { FileIsPresent("loop.num"); });
  ExpectStop(kPathNotFound, [&] { FileIsPresent("nofolder\\korvan.num"); });
  ExpectStop(kTooManyOpenFiles, [&] {
    UseUpFileDescriptors();
    FileIsPresent("korvan.num");
  });
  // The exact name is not there, so the folder must be listed; a listing that fails
  // is not an answer.
  ExpectStop(kTooManyOpenFiles, [&] {
    UseUpFileDescriptors();
    FileIsPresent("data\\GENERALD.DAT");
  });
}

}  // namespace
}  // namespace dos
