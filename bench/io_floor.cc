// io_floor: the least I/O that a KORVANEX run needs for its input and output files at the
// same durability, so that the benchmark can tell the run's own cost from the disk's.
// It is started in the working folder, as korvanex is:
//
//   io_floor [--once] [--intent] INPUT... -- OUTPUT=SIZE...
//
// INPUT names a file to read: PATH reads it whole, PATH@OFFSET from byte OFFSET to its
// end. Each is opened once and read front to back in reads of 1 MiB. OUTPUT=SIZE names a file to
// write with SIZE bytes. All outputs are written first, each as a temporary file in its own folder;
// then each is flushed to the disk (fdatasync) and closed; then all are renamed into place; then
// every folder that received one is flushed once (fsync). With --intent, a record naming the
// outputs is written into the working folder and flushed, with its folder, before the
// first rename, and removed after the last folder flush: the cost of a commit that a
// crash between two renames can't leave half done. With --once, each of those rounds of
// flushes (the temporaries, the record, the folders) is one flush of the whole file system
// (syncfs) instead: the least a run that flushes everything at once can wait for.
//
// Exit codes: 0 done, 1 a file operation failed (the host's message on stderr), 2 usage.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kTempPrefix = ".kvx~";
constexpr char kIntentName[] = ".kvx~intent";
// Inputs are read in pieces of this size into one buffer that stays in the cache.
constexpr size_t kReadPiece = 1 << 20;

struct InputFile {
  std::string Path;
  uint64_t Offset = 0;
};

struct OutputFile {
  std::string Path;
  uint64_t Size = 0;
  std::string TempPath;
  int Fd = -1;
};

struct FloorPlan {
  bool Intent = false;
  bool Once = false;
  std::vector<InputFile> Inputs;
  std::vector<OutputFile> Outputs;
};

[[noreturn]] void Fail(const char* operation, const std::string& path) {
  std::fprintf(stderr, "io_floor: %s %s: %s\n", operation, path.c_str(), std::strerror(errno));
  std::exit(1);
}

// A decimal number of at most 15 digits.
bool ParseNumber(std::string_view text, uint64_t& value) {
  if (text.empty() || text.size() > 15) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// Splits `text` at its last `mark` into a path and a number; false when either is bad.
bool SplitAtLast(std::string_view text, char mark, std::string& path, uint64_t& number) {
  const size_t at = text.rfind(mark);
  if (at == std::string_view::npos || at == 0) return false;
  path = std::string(text.substr(0, at));
  return ParseNumber(text.substr(at + 1), number);
}

bool ParsePlan(int argc, char** argv, FloorPlan& plan) {
  bool outputs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!outputs && argument == "--intent" && plan.Inputs.empty()) {
      plan.Intent = true;
    } else if (!outputs && argument == "--once" && plan.Inputs.empty()) {
      plan.Once = true;
    } else if (!outputs && argument == "--") {
      outputs = true;
    } else if (!outputs) {
      InputFile input;
      if (argument.find('@') == std::string_view::npos) {
        input.Path = std::string(argument);
      } else if (!SplitAtLast(argument, '@', input.Path, input.Offset)) {
        return false;
      }
      plan.Inputs.push_back(std::move(input));
    } else {
      OutputFile output;
      if (!SplitAtLast(argument, '=', output.Path, output.Size)) return false;
      plan.Outputs.push_back(std::move(output));
    }
  }
  return outputs && !plan.Outputs.empty();
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads what is left of the file from `offset` on, in pieces of the buffer's size.
void ReadToEnd(int fd, std::vector<uint8_t>& buffer, uint64_t size, uint64_t offset,
               const std::string& path) {
  while (offset < size) {
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(buffer.size(), size - offset));
    const ssize_t got = pread(fd, buffer.data(), wanted, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("read", path);
    if (got == 0) break;
    offset += static_cast<uint64_t>(got);
  }
}

void ReadInputs(const FloorPlan& plan) {
  std::vector<uint8_t> buffer(kReadPiece);
  for (const InputFile& input : plan.Inputs) {
    const int fd = open(input.Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("open", input.Path);
    struct stat info;
    if (fstat(fd, &info) != 0) Fail("stat", input.Path);
    ReadToEnd(fd, buffer, static_cast<uint64_t>(info.st_size), input.Offset, input.Path);
    close(fd);
  }
}

void WriteFully(int fd, const uint8_t* data, uint64_t size, const std::string& path) {
  uint64_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, data + done, static_cast<size_t>(size - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Fail("write", path);
    done += static_cast<uint64_t>(put);
  }
}

// Text-like bytes (lines of 68 characters and CR LF) as large as the largest output.
std::vector<uint8_t> OutputContent(const FloorPlan& plan) {
  uint64_t largest = 0;
  for (const OutputFile& output : plan.Outputs) largest = std::max(largest, output.Size);
  std::vector<uint8_t> content(static_cast<size_t>(largest), '*');
  for (size_t i = 68; i + 1 < content.size(); i += 70) {
    content[i] = '\r';
    content[i + 1] = '\n';
  }
  return content;
}

void WriteTemporaries(FloorPlan& plan) {
  const std::vector<uint8_t> content = OutputContent(plan);
  const std::string suffix = "." + std::to_string(getpid());
  for (OutputFile& output : plan.Outputs) {
    output.TempPath =
        FolderOf(output.Path) + "/" + std::string(kTempPrefix) + BaseNameOf(output.Path) + suffix;
    output.Fd = open(output.TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (output.Fd < 0) Fail("create", output.TempPath);
    WriteFully(output.Fd, content.data(), output.Size, output.TempPath);
  }
}

// One flush of the file system that holds the working folder.
void SyncWholeFileSystem() {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open folder", ".");
  if (syncfs(fd) != 0) Fail("flush file system", ".");
  close(fd);
}

void FlushTemporaries(FloorPlan& plan) {
  if (plan.Once) SyncWholeFileSystem();
  for (OutputFile& output : plan.Outputs) {
    if (!plan.Once && fdatasync(output.Fd) != 0) Fail("flush", output.TempPath);
    if (close(output.Fd) != 0) Fail("close", output.TempPath);
    output.Fd = -1;
  }
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open folder", folder);
  if (fsync(fd) != 0) Fail("flush folder", folder);
  close(fd);
}

// One line per output: the temporary file, a tab, the name it takes.
void WriteIntent(const FloorPlan& plan) {
  std::string record;
  for (const OutputFile& output : plan.Outputs)
    record += output.TempPath + "\t" + output.Path + "\n";
  const int fd = open(kIntentName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("create", kIntentName);
  WriteFully(fd, reinterpret_cast<const uint8_t*>(record.data()), record.size(), kIntentName);
  if (plan.Once) {
    SyncWholeFileSystem();
  } else {
    if (fdatasync(fd) != 0) Fail("flush", kIntentName);
    SyncFolder(".");
  }
  if (close(fd) != 0) Fail("close", kIntentName);
}

void RenameAndSync(const FloorPlan& plan) {
  std::set<std::string> folders;
  for (const OutputFile& output : plan.Outputs) {
    if (rename(output.TempPath.c_str(), output.Path.c_str()) != 0) Fail("rename", output.TempPath);
    folders.insert(FolderOf(output.Path));
  }
  if (plan.Once) {
    SyncWholeFileSystem();
    return;
  }
  for (const std::string& folder : folders) SyncFolder(folder);
}

}  // namespace

int main(int argc, char** argv) {
  FloorPlan plan;
  if (!ParsePlan(argc, argv, plan)) {
    std::fprintf(stderr,
                 "usage: io_floor [--once] [--intent] INPUT[@OFFSET]... -- OUTPUT=SIZE...\n");
    return 2;
  }
  ReadInputs(plan);
  WriteTemporaries(plan);
  FlushTemporaries(plan);
  if (plan.Intent) WriteIntent(plan);
  RenameAndSync(plan);
  if (plan.Intent && unlink(kIntentName) != 0) Fail("remove", kIntentName);
  return 0;
}
