// The error stop's line on standard error: every failing operation of the platform
// layer, run in a child, keeps its "Runtime error" line on standard output and adds one
// line that names the DOS name, the host path and the cause.
#include "platform/stop/error_report.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/host/test_seams.h"
#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using suite_test::ChildOutcome;
using suite_test::PutFile;
using suite_test::RunInChild;
using suite_test::ScratchFolder;
using suite_test::WithFolder;

// present/file.dat (3 bytes), present/locked.dat (read-only), present/sub/, links in
// present/ to a file and a folder that are gone, and a drive D: whose dosdevices link
// leads nowhere.
void WriteFixture() {
  // The short-read case counts on exactly these 3 bytes: its report says how long the file is.
  PutFile("present/file.dat", "abc");
  PutFile("present/locked.dat", "x");
  // With every write bit gone, opening for writing and creating over the file must both end in
  // access denied, each with its own verb in the report.
  fs::permissions("present/locked.dat",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directories("present/sub");
  fs::create_directory("dosdevices");
  // A relative link target is resolved from the folder that holds the link, so this one means
  // `nowhere` beside dosdevices/, which the fixture doesn't create. Making the link succeeds all
  // the same.
  fs::create_directory_symlink("../nowhere", "dosdevices/d:");
  // The link's name is in lower case while its case asks for LINKED.RA, so the lookup has to find
  // the link itself; a test that follows links would see nothing there.
  fs::create_symlink("../gone/MESSAGES.RA", "present/linked.ra");
  fs::create_directory_symlink("../gone", "present/linked");
}

// Kept to one byte so that nothing forces it out early: it waits in the File until Close.
void WriteByte(File& file) {
  const uint8_t byte = 1;
  Write(file, std::span(&byte, 1));
}

// Creates `name` and writes to it with the host's write failing with `hostErrno`.
std::function<void()> WriteFailingWith(int hostErrno, const char* name = "out.dat") {
  // Only the pointer `name` is captured, not the text, so the text must outlive the returned
  // function; the callers here pass string literals.
  return [hostErrno, name] {
    File file = Create(name);
    // Set after Create, so that the failure falls on the write and the report says "can't write"
    // instead of "can't create".
    FailWritesForTesting(hostErrno);
    WriteByte(file);
    Close(file);  // the gathered byte reaches the host here
  };
}

// Opens `name` again and again with room for 12 open files.
std::function<void()> OpenUntilOutOfHandles(const char* name) {
  // The limit is lowered when the returned function runs, which is in the child, so the test
  // process keeps its own limit.
  return [name] {
    rlimit limit{12, 12};
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<File> files;
    // The vector keeps each File alive and its handle in use. Descriptors under a limit of 12 are
    // numbered 0 to 11, so 16 opens can't all succeed, however few the child had open before.
    for (int i = 0; i < 16; ++i) files.push_back(OpenReadWrite(name));
  };
}

// One row of a table for ExpectStop. Number is checked twice: as the child's exit code and as the
// three digits in the "Runtime error" line.
struct StopCase {
  const char* What;
  std::function<void()> Operation;
  int Number;
  std::vector<std::string> Says;  // pieces of the report line; "@" is the scratch folder
  // Text that must not be in the report, to show that a hint stays out where it doesn't apply;
  // empty means no such check.
  std::string NeverSays;
};

// The run-time error line as it always was, and one more line on standard error that
// begins with the program's name and holds every piece.
void ExpectStop(const StopCase& c, const std::string& folder) {
  // The name is set inside the child, so the test process and the other cases don't inherit it.
  const ChildOutcome outcome = RunInChild([&] {
    SetProgramName("korvanex");
    c.Operation();
  });
  char number[8];
  // The line on standard output pads the number to three digits, so 5 is looked for as "005",
  // while 150 stays as it is.
  std::snprintf(number, sizeof number, "%03d", c.Number);
  EXPECT_EQ(outcome.ExitCode, c.Number) << c.What << "\n" << outcome.Errors;
  // regex_match has to cover the whole output, so a second line or stray text on standard output
  // fails the case too. The address may be any two groups of four upper-case hex digits.
  EXPECT_TRUE(std::regex_match(outcome.Output, std::regex(std::string("Runtime error ") + number +
                                                          " at [0-9A-F]{4}:[0-9A-F]{4}\\.\n")))
      << c.What << ": " << outcome.Output;
  EXPECT_TRUE(outcome.Errors.starts_with("korvanex: ")) << c.What << ": " << outcome.Errors;
  // Exactly one line end, together with the prefix checked above, means that nothing but the
  // report is on standard error. It also fails a report that lets a line end from a file name
  // through.
  EXPECT_EQ(std::count(outcome.Errors.begin(), outcome.Errors.end(), '\n'), 1)
      << c.What << ": " << outcome.Errors;
  // Each piece is looked for on its own, so a case with several pieces doesn't fix their order.
  for (const std::string& piece : c.Says) {
    EXPECT_NE(outcome.Errors.find(WithFolder(piece, folder)), std::string::npos)
        << c.What << "\n  wanted: " << WithFolder(piece, folder)
        << "\n  report: " << outcome.Errors;
  }
  // Searching for an empty string succeeds at position 0, so without this test each case that
  // leaves NeverSays empty would fail.
  if (!c.NeverSays.empty()) {
    EXPECT_EQ(outcome.Errors.find(c.NeverSays), std::string::npos)
        << c.What << ": " << outcome.Errors;
  }
}

// The cause names the first part of the path that fails: for absent\inner\FILE.DAT that is
// `absent`, not `inner`. Parts already found appear in their host spelling, so PRESENT\gone is
// reported as gone in @/present. The hint about 25 characters depends on the folder's length:
// present\a_long_folder_nam is 7 + 1 + 17 = 25 and gets it, absent\inner is 12 and must not.
TEST(ErrorStopReport, NamesTheFileTheHostPathAndTheCause) {
  ScratchFolder scratch;
  WriteFixture();
  // Taken once the scratch folder is current, since this is the path that replaces "@" in the
  // expected pieces.
  const std::string here = fs::current_path().string();
  const StopCase cases[] = {
      {"missing file",
       [] { OpenReadWrite("present\\MISSING.DAT"); },
       kFileNotFound,
       {"can't open present\\MISSING.DAT (@/present/MISSING.DAT): file not found: "
        "there is no file MISSING.DAT in @/present"},
       " -- "},
      {"missing folder",
       [] { OpenReadOnly("absent\\inner\\FILE.DAT"); },
       kPathNotFound,
       {"can't open absent\\inner\\FILE.DAT (@/absent/inner/FILE.DAT): path not found: "
        "there is no folder absent in @"},
       "25 characters"},
      {"missing folder behind one found without regard to case",
       [] { OpenReadWrite("PRESENT\\gone\\FILE.DAT"); },
       kPathNotFound,
       {"(@/present/gone/FILE.DAT): path not found: there is no folder gone in @/present"},
       ""},
      {"no such drive",
       [] { OpenReadWrite("C:\\RA\\MSGBASE\\MSGHDR.BBS"); },
       kPathNotFound,
       {"can't open C:\\RA\\MSGBASE\\MSGHDR.BBS (@/dosdevices/c:/RA/MSGBASE/MSGHDR.BBS): "
        "path not found: there is no drive C: -- make dosdevices/c: in @ a link to the "
        "drive's root"},
       ""},
      {"drive link leading nowhere",
       [] { Create("d:\\OUT.DAT"); },
       kPathNotFound,
       {"can't create d:\\OUT.DAT (@/dosdevices/d:/OUT.DAT): path not found: drive D: is "
        "@/dosdevices/d:, which is no folder"},
       ""},
      {"a file on the way",
       [] { OpenReadWrite("present\\file.dat\\inner.dat"); },
       kPathNotFound,
       {"path not found: @/present/file.dat is a file where a folder was expected"},
       ""},
      {"a link to a file that is gone",
       [] { OpenReadOnly("present\\LINKED.RA"); },
       kFileNotFound,
       {"can't open present\\LINKED.RA (@/present/linked.ra): file not found: "
        "@/present/linked.ra is a symbolic link to ../gone/MESSAGES.RA, which is not there "
        "-- mend or remove the link"},
       ""},
      {"a link to a folder that is gone, on the way",
       [] { OpenReadOnly("present\\linked\\MSGINFO.BBS"); },
       kPathNotFound,
       {"path not found: @/present/linked is a symbolic link to ../gone, which is not there "
        "-- mend or remove the link"},
       ""},
      {"a directory setting cut at 25 characters",
       [] { OpenReadWrite("present\\a_long_folder_nam\\MSGHDR.BBS"); },
       kPathNotFound,
       {"there is no folder a_long_folder_nam in @/present",
        "its folder present\\a_long_folder_nam is exactly 25 characters"},
       ""},
      {"read-only file opened for writing",
       [] { OpenReadWrite("present\\LOCKED.DAT"); },
       kAccessDenied,
       {"can't open present\\LOCKED.DAT (@/present/locked.dat): access denied: the file is "
        "read-only (no write permission bits) -- chmod u+w it"},
       ""},
      {"read-only file created over",
       [] { Create("present\\locked.dat"); },
       kAccessDenied,
       {"can't create present\\locked.dat (@/present/locked.dat): access denied: the file is "
        "read-only"},
       ""},
      {"folder opened as a file",
       [] { OpenReadWrite("present\\SUB"); },
       kAccessDenied,
       {"can't open present\\SUB (@/present/sub): access denied: it is a folder, not a file"},
       ""},
      {"folder created over",
       [] { Create("present\\sub"); },
       kAccessDenied,
       {"can't create present\\sub (@/present/sub): access denied: it is a folder"},
       ""},
      {"short read",
       [] {
         File file = OpenReadWrite("present\\file.dat");
         // At offset 2 of 3 bytes one byte is left, and the record below wants two: 2 + 2 = 4 runs
         // past the end.
         Seek(file, 2);
         uint8_t record[2];
         ReadExact(file, record);
       },
       kReadPastEnd,
       {"can't read present\\file.dat (@/present/file.dat): a record ends early: the file has "
        "3 bytes, and a record of 2 bytes at offset 2 runs past its end"},
       ""},
      {"disk full",
       WriteFailingWith(ENOSPC),
       kDiskFull,
       {"can't write out.dat (@/out.dat): disk full: no space left on the file system of @"},
       ""},
      {"device failure",
       WriteFailingWith(EIO),
       kHardwareFailure,
       {"can't write out.dat (@/out.dat): hardware failure: Input/output error"},
       ""},
      {"too many open files",
       OpenUntilOutOfHandles("present\\file.dat"),
       kTooManyOpenFiles,
       {"can't open present\\file.dat (@/present/file.dat): too many open files: the process "
        "may have 12 open at once -- raise the limit (ulimit -n)"},
       ""},
      {"too many open files while matching without regard to case",
       OpenUntilOutOfHandles("PRESENT\\FILE.DAT"),
       kTooManyOpenFiles,
       {"can't open PRESENT\\FILE.DAT (@/PRESENT/FILE.DAT): too many open files"},
       ""},
      {"a line end inside the name",
       [] { OpenReadWrite("present\\bad\r\nname.dat"); },
       kFileNotFound,
       {"can't open present\\bad\\x0D\\x0Aname.dat ("},
       ""},
  };
  // Each case has its own child, so a lowered handle limit or a failing write set by one doesn't
  // reach the next.
  for (const StopCase& c : cases) ExpectStop(c, here);
}

// The line comes last: after the cleanups (the terminal put back, temporary files
// removed), so it stands below whatever the program left on the screen.
TEST(ErrorStopReport, ComesAfterTheCleanups) {
  ScratchFolder scratch;
  const ChildOutcome outcome = RunInChild([] {
    SetProgramName("pinmark");
    // The cleanup writes to the same stream as the report, so the order of the two can be read
    // from one string.
    AddCleanup([] { std::fputs("cleaned up\n", stderr); });
    // The second pair of parentheses runs the function that WriteFailingWith returns; without it
    // nothing would be written and nothing would stop.
    WriteFailingWith(ENOSPC, "NEW.DAT")();
  });
  EXPECT_EQ(outcome.ExitCode, kDiskFull);
  EXPECT_TRUE(outcome.Errors.starts_with("cleaned up\npinmark: can't write NEW.DAT ("))
      << outcome.Errors;
  // NEW.DAT must be missing as well: its content was never completed, so neither the name nor a
  // temporary may remain.
  EXPECT_TRUE(suite_test::AllEntriesOf(".").empty()) << "the temporary file is gone";
}

// Three endings without a file: a run-time error gives only its cause, Exit with a reason gives
// that reason, and Exit without one stays silent.
TEST(ErrorStopReport, StopsWithoutAFileAndExitsSayWhyToo) {
  const ChildOutcome noFile = RunInChild([] {
    SetProgramName("talverin");
    RunTimeError(kInvalidNumericFormat);
  });
  EXPECT_EQ(noFile.ExitCode, kInvalidNumericFormat);
  EXPECT_EQ(noFile.Errors, "talverin: invalid number\n");
  // No program name is set in this child, so only the end of the line is compared.
  const ChildOutcome exit = RunInChild([] { Exit(10, "configuration incorrect"); });
  EXPECT_EQ(exit.ExitCode, 10);
  // Unlike a run-time error, Exit puts no line of its own on standard output.
  EXPECT_EQ(exit.Output, "");
  EXPECT_TRUE(exit.Errors.ends_with(": configuration incorrect\n")) << exit.Errors;
  const ChildOutcome quiet = RunInChild([] { Exit(0); });
  EXPECT_EQ(quiet.ExitCode, 0);
  EXPECT_EQ(quiet.Errors, "");
}

// Nothing is created here, so the paths are made absolute without having to exist.
TEST(ErrorStopReport, HostPathsAreShownAbsolute) {
  ScratchFolder scratch;
  const std::string here = fs::current_path().string();
  EXPECT_EQ(ShownHostPath("./data/GENERAL.DAT"), here + "/data/GENERAL.DAT");
  // The folder itself comes out without a trailing slash or dot.
  EXPECT_EQ(ShownHostPath("."), here);
  EXPECT_EQ(ShownHostPath("dosdevices/c:/RA"), here + "/dosdevices/c:/RA");
  // A path that is absolute already stays as it is.
  EXPECT_EQ(ShownHostPath("/srv/bbs/msgbase/MSGHDR.BBS"), "/srv/bbs/msgbase/MSGHDR.BBS");
}

// A file system mounted read-only: opening for writing is 5, creating is 150, and
// the report says which.
TEST(ErrorStopReport, ReadOnlyFileSystem) {
  ScratchFolder scratch;
  fs::create_directory("ro");
  if (mount("tmpfs", "ro", "tmpfs", 0, nullptr) != 0) GTEST_SKIP() << "mounting needs root";
  // The file has to be written between the two mounts, because nothing can be added once the file
  // system is read-only.
  PutFile("ro/file.dat", "x");
  // A remount changes the flags of the mounted file system and keeps its content, so file.dat is
  // still there for the first case.
  ASSERT_EQ(mount("tmpfs", "ro", "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const std::string here = fs::current_path().string();
  const StopCase cases[] = {
      {"opened for writing",
       [] { OpenReadWrite("RO\\FILE.DAT"); },
       kAccessDenied,
       {"(@/ro/file.dat): access denied: the file system is mounted read-only"},
       ""},
      {"created",
       [] { Create("ro\\new.dat"); },
       kWriteProtected,
       {"can't create ro\\new.dat (@/ro/new.dat): write-protected: @/ro is on a file system "
        "mounted read-only"},
       ""},
  };
  for (const StopCase& c : cases) ExpectStop(c, here);
  // Unmounted before `scratch` goes out of scope, since a folder with a file system mounted on it
  // can't be removed.
  umount("ro");
}

}  // namespace
}  // namespace dos
