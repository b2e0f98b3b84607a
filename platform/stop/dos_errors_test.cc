/*
 * Checks how host errno values become DOS error numbers, and how the stop prints its line, runs
 * cleanups and ends the process. The mapping is tested directly through DosErrorFromHost and then
 * through file calls that meet real failures in a scratch folder, lowered limits or an injected
 * write error. Code that ends the process goes in a callable given to ExpectStop with the expected
 * exit code and, where the text matters, a pattern for standard error. Limits and cleanups are set
 * inside that callable, next to the call they affect.
 */
#include "platform/stop/dos_errors.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <regex>

#include "platform/files/dos_files.h"
#include "platform/host/test_seams.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

using suite_test::ExpectStop;
using suite_test::FileText;
using suite_test::PutFile;
using suite_test::ScratchFolder;

// One errno can map to different numbers, so a row needs the operation too: EROFS is kAccessDenied
// when opening for writing but kWriteProtected when creating.
struct HostErrorCase {
  int HostErrno;
  HostOperation Operation;
  int Expected;
};

TEST(DosErrorTable, EveryRow) {
  const HostErrorCase cases[] = {
      {ENOENT, HostOperation::Open, kFileNotFound},
      {ENOTDIR, HostOperation::Open, kPathNotFound},
      {EMFILE, HostOperation::Open, kTooManyOpenFiles},
      {ENFILE, HostOperation::Create, kTooManyOpenFiles},
      {EACCES, HostOperation::OpenForWriting, kAccessDenied},
      {EPERM, HostOperation::Create, kAccessDenied},
      {EISDIR, HostOperation::OpenForWriting, kAccessDenied},
      {EROFS, HostOperation::OpenForWriting, kAccessDenied},
      {EROFS, HostOperation::Create, kWriteProtected},
      {EROFS, HostOperation::Erase, kWriteProtected},
      {EACCES, HostOperation::Erase, kAccessDenied},
      {ENOSPC, HostOperation::Write, kDiskFull},
      {EDQUOT, HostOperation::Write, kDiskFull},
      {EIO, HostOperation::Read, kHardwareFailure},
      {EIO, HostOperation::Write, kHardwareFailure},
  };
  for (const HostErrorCase& c : cases) {
    EXPECT_EQ(DosErrorFromHost(c.HostErrno, c.Operation), c.Expected)
        << "errno " << c.HostErrno << " operation " << static_cast<int>(c.Operation);
  }
}

// The rows that a real file system produces here, read through the tested open.
TEST(DosErrorTable, RealFilesGiveTheirNumbers) {
  ScratchFolder folder;
  PutFile("present/file.dat", "x");
  PutFile("present/locked.dat", "x");
  // Mode 0444 leaves no write bit for anyone. The host would still let root open such a file for
  // writing, so this row needs the file layer to look at the bits itself.
  std::filesystem::permissions("present/locked.dat", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
  // An Expected of 0 means the open succeeds. The files were made with lower-case names and
  // forward slashes, so the last row also proves that lookup ignores case and accepts backslashes.
  struct Case {
    const char* Name;
    int Expected;
  } const cases[] = {
      {"present\\missing.dat", kFileNotFound},
      {"absent\\file.dat", kPathNotFound},
      {"present\\file.dat\\inner.dat", kPathNotFound},  // a file on the way
      {"present\\locked.dat", kAccessDenied},           // the read-only attribute, root too
      {"present", kAccessDenied},                       // a folder opened as a file
      {"Z:\\file.dat", kPathNotFound},                  // no such drive
      {"PRESENT\\FILE.DAT", 0},
  };
  for (const Case& c : cases) {
    File file;
    EXPECT_EQ(TryOpenReadWrite(c.Name, file), c.Expected) << c.Name;
  }
}

TEST(DosErrorTable, TooManyOpenFilesIsFour) {
  ScratchFolder folder;
  PutFile("a.dat", "x");
  auto openTooMany = [] {
    // Both the soft and the hard limit drop to 8, which leaves descriptors 0 to 7. Sixteen opens
    // can't fit, even if none were taken before the loop; the vector keeps the File objects alive
    // meanwhile.
    rlimit limit{8, 8};
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<File> files;
    for (int i = 0; i < 16; ++i) files.push_back(OpenReadWrite("a.dat"));
  };
  ExpectStop(kTooManyOpenFiles, [&] { openTooMany(); });
}

TEST(DosErrorTable, ShortReadIsOneHundred) {
  ScratchFolder folder;
  PutFile("short.dat", "abc");
  // The file has three bytes and the buffer four, so an exact read is one byte short. TryReadExact
  // returns the number, while ReadExact stops the process with the same one.
  File file = OpenReadWrite("short.dat");
  uint8_t buffer[4];
  EXPECT_EQ(TryReadExact(file, buffer), kReadPastEnd);
  ExpectStop(kReadPastEnd, [&] {
    File again = OpenReadWrite("short.dat");
    ReadExact(again, buffer);
  });
}

TEST(DosErrorTable, WriteFailuresThroughTheSeam) {
  ScratchFolder folder;
  const std::pair<int, int> cases[] = {{ENOSPC, kDiskFull}, {EIO, kHardwareFailure}};
  for (auto [hostErrno, expected] : cases) {
    SCOPED_TRACE(hostErrno);
    ExpectStop(expected, [&] {
      // The file is created before the failure is switched on, so creation itself isn't what
      // fails. The stop may come from Write or from Close; either satisfies the test.
      File file = Create("out.dat");
      FailWritesForTesting(hostErrno);
      const uint8_t byte = 1;
      Write(file, std::span(&byte, 1));
      Close(file);
    });
  }
}

// A string_view need not end in a NUL, so the length is passed to the format. The newline is added
// here because the line arrives without one.
void WriteLineToStderr(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TEST(RunTimeErrorStop, LineAndExitCode) {
  ExpectStop(
      kFileNotFound,
      [&] {
        // Set before the stop so that the numbered line reaches standard error, where the pattern
        // expects it ahead of the line with the reason. The number is padded to three digits,
        // hence 002.
        SetErrorLineWriter(WriteLineToStderr);
        RunTimeError(kFileNotFound);
      },
      suite_test::ErrorsMatching(
          "^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n[a-z_]+: file not found\n$"));
}

// (That a site gives the same location in separate runs is checked end to end, with the
// programs run twice.)
TEST(RunTimeErrorStop, LocationNamesTheCallSite) {
  const Site first = Site::current();
  const Site second = Site::current();
  EXPECT_NE(CodeLocation(first), CodeLocation(second));
  // regex_match must cover the whole string, so this also proves that RuntimeErrorLine adds no
  // newline of its own.
  EXPECT_TRUE(std::regex_match(RuntimeErrorLine(106, first),
                               std::regex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.")));
}

TEST(RunTimeErrorStop, OutOfMemoryIs203) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  // Large blocks leave small free pieces behind; small ones leave nothing at all, and
  // the stop must still write its line and run its cleanups.
  for (size_t blockSize : {size_t{1} << 20, size_t{64}}) {
    auto exhaust = [blockSize] {
      SetErrorLineWriter(WriteLineToStderr);
      AddCleanup([] { std::fputs("cleaned up\n", stderr); });
      InstallOutOfMemoryStop();
      // The address space is capped at 256 MiB after the writer, cleanup and stop are in place.
      // That is fewer than 256 blocks of 1 MiB, or at most about four million of 64 bytes.
      rlimit limit{256u << 20, 256u << 20};
      setrlimit(RLIMIT_AS, &limit);
      for (;;) {
        char* block = new char[blockSize];
        block[0] = 'x';
        static std::vector<char*>* kept = new std::vector<char*>;
        if (blockSize > 4096) kept->push_back(block);  // small ones are simply never freed
      }
    };
    SCOPED_TRACE(blockSize);
    ExpectStop(
        kOutOfMemory, [&] { exhaust(); },
        suite_test::ErrorsMatching("^Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\ncleaned up\n"
                                   "[a-z_]+: out of memory: .*\n$"));
  }
}

TEST(RunTimeErrorStop, CleanupsRunLastAddedFirst) {
  ExpectStop(
      7,
      [&] {
        // The trailing space in "second " and the anchored pattern fix both the order and the fact
        // that each action runs once.
        AddCleanup([] { std::fputs("first", stderr); });
        AddCleanup([] { std::fputs("second ", stderr); });
        Exit(7);
      },
      suite_test::ErrorsMatching("^second first$"));
}

// The file layer's cleanup runs before every other action, whenever it was set: the
// temporary files go even when an action (the terminal put back) ends the process.
TEST(RunTimeErrorStop, FileCleanupRunsFirstAtTheStopAndAtExit) {
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "error stop" : "Exit");
    ExpectStop(
        stop ? kDiskFull : 3,
        [&] {
          AddCleanup([] { std::fputs("console ", stderr); });
          SetFileCleanup([] { std::fputs("files ", stderr); });
          // RunTimeError doesn't return, so Exit(3) is reached only in the second round. The
          // report text comes after both cleanups in the expected output.
          if (stop) RunTimeError(kDiskFull, "the report");
          Exit(3);
        },
        suite_test::ErrorsMatching(stop ? "^files console [a-z_]+: the report\n$"
                                        : "^files console $"));
  }
}

}  // namespace
}  // namespace dos

namespace dos {
namespace {

// A real read-only file system: opening for writing is 5, creating is 150.
TEST(DosErrorTable, ReadOnlyFileSystem) {
  ScratchFolder folder;
  std::filesystem::create_directory("ro");
  // The file system is mounted writable first, because the file must be put in it before the
  // remount forbids that. Without the right to mount, the test is skipped.
  if (mount("tmpfs", "ro", "tmpfs", 0, nullptr) != 0) GTEST_SKIP() << "mounting needs root";
  PutFile("ro/file.dat", "x");
  ASSERT_EQ(mount("tmpfs", "ro", "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
  File file;
  EXPECT_EQ(TryOpenReadWrite("RO\\FILE.DAT", file), kAccessDenied);
  ExpectStop(kWriteProtected, [&] { Create("ro\\new.dat"); });
  umount("ro");
}

}  // namespace
}  // namespace dos
