// Record files read through a window and written in gathered pieces: what the program
// reads, what lands on the disk, and where a write that fails late is told.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

using suite_test::ScratchFolder;

std::vector<uint8_t> DiskBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void PutBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A file three windows long, with bytes that tell their place apart.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Every read sees the file as the model holds it: the bytes on the disk with the
// program's own writes on top, across window edges, after seeks both ways and past the
// old end; and the disk holds the same once the file is closed.
TEST(BufferedFile, ReadsSeeEveryWriteAndTheDiskGetsThemAll) {
  ScratchFolder folder;
  constexpr int64_t kMiB = int64_t{1} << 20;
  std::vector<uint8_t> model = Pattern(static_cast<size_t>(3 * kMiB + 100));
  PutBytes("records.dat", model);
  struct Step {
    bool IsWrite;
    int64_t At;
    size_t Count;
  };
  const Step steps[] = {
      {false, 0, 10},
      {false, kMiB - 5, 10},
      {true, 2 * kMiB - 3, 20},
      {false, 2 * kMiB - 8, 30},
      {false, 5, 66},
      {true, 3 * kMiB + 100, 7},
      {false, 3 * kMiB + 90, 17},
      {true, 10, 3},
      {true, 13, 4},
      {false, 8, 12},
      {false, 0, static_cast<size_t>(kMiB + 1)},
  };
  File file = OpenReadWrite("RECORDS.DAT");
  uint8_t next = 0xA0;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.At) + (step.IsWrite ? " write " : " read ") +
                 std::to_string(step.Count));
    Seek(file, step.At);
    if (step.IsWrite) {
      std::vector<uint8_t> bytes(step.Count, next++);
      Write(file, bytes);
      const size_t end = static_cast<size_t>(step.At) + step.Count;
      if (end > model.size()) model.resize(end);
      std::copy(bytes.begin(), bytes.end(), model.begin() + step.At);
    } else {
      std::vector<uint8_t> bytes(step.Count);
      ReadExact(file, bytes);
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), model.begin() + step.At));
    }
    EXPECT_EQ(FileSize(file), static_cast<int64_t>(model.size()));
  }
  Close(file);
  EXPECT_EQ(DiskBytes("records.dat"), model);
}

// A file read ahead serves a later read from the window it fetched; one that is not
// fetches each read from the host, so it sees a change made from outside in between. The
// bytes of every read are those of the file, and a read past the end still stops.
TEST(BufferedFile, AFileNotReadAheadFetchesWhatEachReadAsks) {
  ScratchFolder folder;
  const std::vector<uint8_t> bytes = Pattern(8192);
  for (bool readsAhead : {true, false}) {
    PutBytes("text.dat", bytes);
    File file = OpenReadWrite("TEXT.DAT");
    if (!readsAhead) StopReadingAhead(file);
    std::vector<uint8_t> piece(256);
    ReadExact(file, piece);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), bytes.begin()));
    std::vector<uint8_t> changed = bytes;
    changed[5000] = static_cast<uint8_t>(~changed[5000]);
    PutBytes("text.dat", changed);
    Seek(file, 4864);
    ReadExact(file, piece);
    EXPECT_EQ(piece[136], (readsAhead ? bytes : changed)[5000]) << "read ahead " << readsAhead;
    Seek(file, 8000);
    EXPECT_EQ(TryReadExact(file, piece), kReadPastEnd);
    Close(file);
  }
}

TEST(BufferedFile, AReadPastTheEndStopsWith100AndAShortReadTellsSo) {
  ScratchFolder folder;
  PutBytes("short.dat", Pattern(300));
  File file = OpenReadWrite("SHORT.DAT");
  std::vector<uint8_t> record(256);
  ReadExact(file, record);
  EXPECT_EQ(TryReadExact(file, record), kReadPastEnd);
  Seek(file, 290);
  EXPECT_EQ(ReadSome(file, record), 10u);
  EXPECT_EQ(ReadSome(file, record), 0u);
  Close(file);
  const suite_test::ChildOutcome outcome = suite_test::RunInChild([] {
    File again = OpenReadWrite("SHORT.DAT");
    std::vector<uint8_t> bytes(256);
    Seek(again, 100);
    ReadExact(again, bytes);
  });
  EXPECT_EQ(outcome.ExitCode, kReadPastEnd);
  EXPECT_NE(outcome.Errors.find("a record of 256 bytes at offset 100 runs past its end"),
            std::string::npos)
      << outcome.Errors;
}

// With room for 4100 bytes in a file (standard output and error need less), the second
// of two gathered writes of 4096 is the one that does not fit: the stop names its call site, as it
// would had it gone out at once, and the file it was writing.
TEST(BufferedFile, AWriteThatFailsWhenItsPieceGoesOutIsToldAtItsOwnCall) {
  ScratchFolder folder;
  const Site first = Site::current();
  const Site second = Site::current();
  const Site closing = Site::current();
  const suite_test::ChildOutcome outcome = suite_test::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4100, 4100};
    setrlimit(RLIMIT_FSIZE, &limit);
    File file = Create("OUT.DAT");
    const std::vector<uint8_t> piece(4096, 'x');
    Write(file, piece, first);
    Write(file, piece, second);
    Close(file, closing);
  });
  EXPECT_EQ(outcome.ExitCode, kDiskFull);
  EXPECT_EQ(outcome.Output, RuntimeErrorLine(kDiskFull, second) + "\n");
  EXPECT_NE(outcome.Errors.find("can't write OUT.DAT"), std::string::npos) << outcome.Errors;
  EXPECT_TRUE(std::filesystem::is_empty(".")) << "no temporary file is left";
}

}  // namespace
}  // namespace dos
