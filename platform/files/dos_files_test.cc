/*
 * Runs the file calls against real files in a scratch folder and checks both what they return and
 * what they leave there. FileText and AllEntriesOf show the folder as the host has it, while
 * ReadText opens the name as a program would; between a CloseDeferred and the commit the two can
 * differ. Names are often given in another case than the file on disk has, so resolving them is
 * tested along the way. Code that must end the run goes into ExpectStop, and the checks after it
 * look at the folder that run left.
 */
#include "platform/files/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/files/replacements.h"
#include "platform/files/replacements_testing.h"
#include "platform/files/text_file.h"
#include "platform/host/test_seams.h"
#include "platform/names/dos_names.h"
#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

using suite_test::AllEntriesOf;
using suite_test::ExpectStop;
using suite_test::FileText;
using suite_test::PutFile;
using suite_test::ScratchFolder;
using suite_test::WriteText;

// Goes through OpenReadWrite, so it resolves the name without regard to case and gets pending new
// content before the old file, which FileText does not.
std::string ReadText(std::string_view name) {
  File file = OpenReadWrite(name);
  std::vector<uint8_t> bytes = ReadWholeFile(file);
  Close(file);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Replace, OldFileStaysUntilTheNewOneIsComplete) {
  ScratchFolder folder;
  PutFile("tally.dat", "old content");
  ExpectStop(kDiskFull, [&] {
    File file = Create("TALLY.DAT");
    WriteText(file, "half");
    // Set only after the creation and the first write, so that the failure meets a replacement
    // already under way. Small writes are gathered, so the error may show only when a later call
    // passes them to the host; the close is therefore inside the lambda too.
    FailWritesForTesting(ENOSPC);
    WriteText(file, " of the new content");
    CloseDeferred(file);
  });
  EXPECT_EQ(FileText("tally.dat"), "old content");
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{"tally.dat"});  // no temporary left
}

// A File moves with all it holds: the gathered writes not yet on the host, the temporary
// file of its new content and the read window. The file moved from holds nothing: giving
// it up removes nothing that the new owner holds.
TEST(FileMoves, CarryGatheredWritesTheTemporaryAndTheWindow) {
  ScratchFolder folder;
  PutFile("tally.dat", "old content");
  File moved;
  {
    File created = Create("TALLY.DAT");
    WriteText(created, "new ");  // gathered, not yet on the host
    moved = std::move(created);
    EXPECT_FALSE(created.IsOpen());
    Close(created);  // nothing to close, nothing to rename
  }
  // Here both the Close and the destructor of the moved-from File have run, and neither has put
  // the half-written content in place.
  EXPECT_EQ(FileText("tally.dat"), "old content");
  WriteText(moved, "content");
  Close(moved);
  EXPECT_EQ(FileText("tally.dat"), "new content");
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{"tally.dat"});

  File reader = OpenReadOnly("tally.dat");
  // The old content was replaced by "new content", 11 bytes: 4 are read before the move and 7
  // after it, so the next read finds the end and gives 0.
  uint8_t first[4];
  ReadExact(reader, first);  // fills the window with the whole file
  File carried(std::move(reader));
  uint8_t rest[7];
  ReadExact(carried, rest);
  EXPECT_EQ(std::string(rest, rest + 7), "content");
  EXPECT_EQ(ReadSome(carried, rest), 0u);
  Close(carried);
}

TEST(FileMoves, AssignedOverACreatedFileGivesItUp) {
  ScratchFolder folder;
  PutFile("tally.dat", "old content");
  File file = Create("TALLY.DAT");
  WriteText(file, std::string(40000, 'x'));  // straight to the temporary file
  // The right side is opened while the creation is unfinished, so it finds the old file; the
  // assignment then drops the temporary with its 40000 bytes.
  file = OpenReadOnly("tally.dat");
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{"tally.dat"});
  EXPECT_EQ(ReadText("tally.dat"), "old content");
  EXPECT_EQ(file.HostPath(), "./tally.dat");
  // "old content" is 11 bytes; 40000 would mean that the File still stood for the creation.
  EXPECT_EQ(FileSize(file), 11);
}

TEST(Replace, ACreationGivenUpWithoutCloseLeavesTheOldFileAndNoTemporary) {
  ScratchFolder folder;
  PutFile("tally.dat", "old content");
  {
    File file = Create("TALLY.DAT");
    WriteText(file, "new");
  }
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{"tally.dat"});
  File first = Create("TALLY.DAT");
  first = Create("A.DAT");  // the creation it held is given up
  File moved = std::move(first);
  // Only A.DAT is ever closed, so it is the one creation here that reaches its final name, after
  // two changes of owner.
  Close(moved);
  EXPECT_EQ(AllEntriesOf("."), (std::set<std::string>{"A.DAT", "tally.dat"}));
  EXPECT_EQ(FileText("tally.dat"), "old content");
  // A process that returns from main without committing keeps its old files too.
  ExpectStop(0, [&] {
    File pending = Create("tally.dat");
    WriteText(pending, "new");
    CloseDeferred(pending);
    // Reached only through a pointer that is never deleted, so std::exit runs no File destructor
    // for it. Its temporary has to go by other means than the one at the end of the scope above.
    static File* stillOpen = new File(Create("OPEN.DAT"));  // never closed nor destroyed
    WriteText(*stillOpen, "new");
    std::exit(0);
  });
  EXPECT_EQ(AllEntriesOf("."), (std::set<std::string>{"A.DAT", "tally.dat"}));
  EXPECT_EQ(FileText("tally.dat"), "old content");
}

TEST(Replace, KeepsThePermissionBits) {
  ScratchFolder folder;
  PutFile("korvan.num", "ab");
  // With the common umask 022 a new file would get 0644, so finding 0640 afterwards shows that the
  // bits came from the old file.
  chmod("korvan.num", 0640);
  File file = Create("korvan.num");
  WriteText(file, "cd");
  Close(file);
  struct stat info;
  ASSERT_EQ(stat("korvan.num", &info), 0);
  // st_mode also holds the file type; the mask leaves the permission bits alone.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(FileText("korvan.num"), "cd");
}

TEST(Replace, CreatingOverAReadOnlyFileIsRefused) {
  ScratchFolder folder;
  PutFile("AREAS.RPT", "kept");
  // Renaming over a file needs write permission on its folder, not on the file, so the host itself
  // would allow this replacement. The stop has to come from looking at the old file's own
  // permissions.
  chmod("AREAS.RPT", 0444);
  ExpectStop(kAccessDenied, [&] { Create("areas.rpt"); });
  ExpectStop(kPathNotFound, [&] { Create("nowhere\\areas.rpt"); });
  EXPECT_EQ(FileText("AREAS.RPT"), "kept");
}

TEST(Erase, RemovesTheFileItsNameResolvesToAndTellsAMissingOne) {
  ScratchFolder folder;
  PutFile("SITE/Stats-Area-3.html", "old page");
  PutFile("SITE/kept.html", "kept");
  EXPECT_TRUE(Erase("site\\STATS-AREA-3.HTML"));
  EXPECT_FALSE(Erase("site\\stats-area-3.html"));  // the listing knows it is gone
  EXPECT_FALSE(Erase("site/stats-area-4.html"));
  // The file is already erased, so this must work from the folder part of the name alone.
  FlushFolderOf("site/stats-area-3.html");
  EXPECT_EQ(AllEntriesOf("SITE"), std::set<std::string>{"kept.html"});
}

TEST(Erase, APendingReplacementGoesWithTheOldFile) {
  ScratchFolder folder;
  PutFile("page.html", "old");
  File file = Create("PAGE.HTML");
  WriteText(file, "new");
  CloseDeferred(file);
  EXPECT_TRUE(Erase("page.html"));
  // Had the erase left the replacement pending, this would rename the temporary into place and
  // bring page.html back with the new content.
  PlaceReplacements();
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{});
}

TEST(Erase, WhatCantBeErasedStopsAndStays) {
  ScratchFolder folder;
  PutFile("locked.html", "kept");
  // As with a rename, the host lets a read-only file be removed from a writable folder, so the
  // refusal depends on the file's own bits.
  chmod("locked.html", 0444);
  std::filesystem::create_directory("folder.html");
  ExpectStop(kAccessDenied, [&] { Erase("LOCKED.HTML"); });
  ExpectStop(kAccessDenied, [&] { Erase("folder.html"); });
  ExpectStop(kPathNotFound, [&] { Erase("nowhere\\page.html"); });
  EXPECT_EQ(FileText("locked.html"), "kept");
  EXPECT_TRUE(std::filesystem::is_directory("folder.html"));
}

TEST(Pending, NewContentIsSeenButNotInPlaceUntilCommitted) {
  ScratchFolder folder;
  PutFile("data/GENERALD.DAT", "old");
  File file = Create("DATA\\generald.dat");
  WriteText(file, "new");
  CloseDeferred(file);
  File fresh = Create("data\\FRESH.DAT");  // a file that did not exist
  WriteText(fresh, "fresh");
  CloseDeferred(fresh);

  EXPECT_EQ(FileText("data/GENERALD.DAT"), "old");
  EXPECT_EQ(ReadText("data\\GENERALD.DAT"), "new");
  EXPECT_EQ(ReadText("DATA\\fresh.dat"), "fresh");
  std::string found;
  EXPECT_TRUE(FindFirst("data\\Fresh.Dat", false, found));
  // The name comes back as it was created, not as it was asked for, although the folder on the
  // host has no such entry yet.
  EXPECT_EQ(found, "FRESH.DAT");
  EXPECT_EQ(PendingReplacementCount(), 2u);

  CommitReplacements();
  EXPECT_EQ(PendingReplacementCount(), 0u);
  // The replaced file keeps the spelling it had on disk, though it was created as generald.dat;
  // the new file takes the spelling given to Create. Both temporaries have been renamed away.
  EXPECT_EQ(AllEntriesOf("data"), (std::set<std::string>{"FRESH.DAT", "GENERALD.DAT"}));
  EXPECT_EQ(FileText("data/GENERALD.DAT"), "new");
  EXPECT_EQ(FileText("data/FRESH.DAT"), "fresh");
}

TEST(Pending, ASecondReplacementOfTheSameNameWins) {
  ScratchFolder folder;
  // A.DAT is not on the host in either pass, so the second Create can meet the first only as a
  // pending replacement. The first temporary must go as well, or it would show in the listing
  // below.
  for (const char* text : {"first", "second"}) {
    File file = Create("A.DAT");
    WriteText(file, text);
    CloseDeferred(file);
  }
  EXPECT_EQ(ReadText("a.dat"), "second");
  CommitReplacements();
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{"A.DAT"});
  EXPECT_EQ(FileText("A.DAT"), "second");
}

TEST(Pending, TheErrorStopLeavesEveryOldFileAndNoTemporary) {
  ScratchFolder folder;
  PutFile("korvan.num", "ab");
  // Covers three states at the stop: pending with content, pending and empty, and still open.
  ExpectStop(kReadPastEnd, [&] {
    File num = Create("KORVAN.NUM");
    WriteText(num, "cd");
    CloseDeferred(num);
    File fresh = Create("NEW.DAT");
    CloseDeferred(fresh);
    File open = Create("OPEN.DAT");  // still open when the run stops
    RunTimeError(kReadPastEnd);
  });
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{"korvan.num"});
  EXPECT_EQ(FileText("korvan.num"), "ab");
}

TEST(Pending, DiscardKeepsTheOldFiles) {
  ScratchFolder folder;
  PutFile("x.dat", "old");
  File file = Create("X.DAT");
  WriteText(file, "new");
  CloseDeferred(file);
  DiscardReplacements();
  EXPECT_EQ(AllEntriesOf("."), std::set<std::string>{"x.dat"});
  EXPECT_EQ(FileText("x.dat"), "old");
}

TEST(Files, SeekAndReadRecords) {
  ScratchFolder folder;
  PutFile("blocks.bbs", "0123456789");
  File file = OpenReadWrite("BLOCKS.BBS");
  EXPECT_EQ(FileSize(file), 10);
  // Of 10 bytes, 4 are left from offset 6, so the exact read ends right at the end of the file and
  // the next read gives 0 instead of stopping.
  Seek(file, 6);
  uint8_t buffer[4];
  ReadExact(file, buffer);
  EXPECT_EQ(std::string(buffer, buffer + 4), "6789");
  EXPECT_EQ(ReadSome(file, buffer), 0u);
  Close(file);
}

TEST(TextFiles, ReadEveryLineEndAndStopAtCtrlZ) {
  // CR LF is one line end, and a lone CR or LF is one too. A line end closing the text starts no
  // further line, and a last line without one still counts. Ctrl-Z ends the text even within a
  // line: "two", Ctrl-Z, "three" gives only "two".
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  } const cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\r\n\r\nthree", {"one", "", "three"}},
      {"one\r\ntwo\x1Athree\r\n", {"one", "two"}},
      {"\x1A", {}},
      {"", {}},
  };
  // AtEnd is asked before each ReadLine, so a text with nothing before its end gives no lines, not
  // one empty line.
  for (const Case& c : cases) {
    TextReader reader = TextReader::FromBytes(std::vector<uint8_t>(c.Bytes.begin(), c.Bytes.end()));
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
    EXPECT_EQ(lines, c.Lines) << suite_test::FileText("/dev/null") << c.Bytes;
  }
}

TEST(TextFiles, WrittenWithCrLfAndNoCtrlZ) {
  ScratchFolder folder;
  TextWriter writer = TextWriter::Create("OUT.TXT");
  writer.WriteLine("first");
  writer.WriteLine("second");
  writer.WriteLine(std::string(5000, 'x'));
  writer.Close();
  // Compares the whole file, so a Ctrl-Z after the last line end would fail here.
  EXPECT_EQ(FileText("OUT.TXT"), "first\r\nsecond\r\n" + std::string(5000, 'x') + "\r\n");
  TextReader reader = TextReader::Open("out.txt");
  EXPECT_EQ(reader.ReadLine(), "first");
}

}  // namespace
}  // namespace dos
