/*
 * Looks over the setup, prints a line for each finding and ends with 0 or 1. Checks that can end
 * in a stop run through Probe in a forked child, whose exit status and output become a Finding, so
 * one failure doesn't keep the later checks from running. CheckSetup fixes the order and leaves
 * out the checks that need a configuration or a message base that could not be read. AnswerCheck
 * prints the result and doesn't come back once it has found its argument.
 */
#include "reporter/setup_check.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "platform/commit/intent_record.h"
#include "platform/files/dos_files.h"
#include "platform/files/file_presence.h"
#include "platform/names/dos_names.h"
#include "platform/run/run_lock.h"
#include "platform/stop/dos_errors.h"
#include "platform/stop/error_report.h"
#include "program_frame/config_stop.h"
#include "program_frame/standard_arguments.h"
#include "reporter/scan_pointer.h"
#include "shared/area_list.h"
#include "shared/config_file.h"
#include "shared/configured_folders.h"
#include "shared/hudson.h"
#include "shared/scan_pointer_file.h"

namespace reporter {
namespace {

constexpr int kProblemExitCode = 1;

// Reads to the end of the pipe, which comes only when all its write ends are closed. A read error
// ends it too, with the text so far. Closes fd, so the caller must not use it again.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is not the end of the text.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return text;
}

// Drops the line it is given. Probe's child installs it as the error line writer, and the parent
// takes the stop's text from standard error instead.
void NoLine(std::string_view) {}

// Runs `probe` in a child process, so that a failure meets the very stop a run would
// meet: the text it returns is an ok finding, the stop's line a problem. Nothing the
// child does is kept, and a probe only ever reads.
Finding Probe(const std::function<std::string()>& probe) {
  // Two pipes keep the probe's own text apart from what a stop writes to standard error.
  int said[2];
  int stopped[2];
  if (pipe2(said, O_CLOEXEC) != 0 || pipe2(stopped, O_CLOEXEC) != 0)
    return {false, "the check could not start a probe"};
  // Output still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return {false, "the check could not start a probe"};
  if (child == 0) {
    dup2(stopped[1], STDERR_FILENO);
    dos::SetErrorLineWriter(&NoLine);
    // A probe that stops never returns here: the child ends with the stop's exit code and nothing
    // is written to the first pipe.
    const std::string text = probe();
    const ssize_t ignored = write(said[1], text.data(), text.size());
    (void)ignored;
    // _exit leaves out the exit handlers and static destructors that the child inherited and that
    // belong to the parent.
    _exit(0);
  }
  // The parent's own write ends must go first, or ReadAll would wait for an end that never comes.
  close(said[1]);
  close(stopped[1]);
  // Read before waitpid: a child whose text is larger than the pipe's buffer blocks in write until
  // somebody reads, and waiting first would hang both.
  std::string text = ReadAll(said[0]);
  std::string stop = ReadAll(stopped[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal is a problem as well, not only one with another exit code.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, text};
  // FindingLine puts its own "problem: " in front, so the program name and the line end are taken
  // off here.
  const std::string prefix = dos::ProgramName() + ": ";
  if (stop.starts_with(prefix)) stop.erase(0, prefix.size());
  while (!stop.empty() && stop.back() == '\n') stop.pop_back();
  // A child killed by a signal may leave no text at all.
  if (stop.empty()) stop = "a probe ended without saying why";
  return {false, stop};
}

std::string Quoted(const shared::Text25& text) { return "\"" + text.Text() + "\""; }

// The record read here dies with the child; the parent gets only the text, which is why CheckSetup
// reads the file again.
Finding CheckConfiguration() {
  return Probe([] {
    const shared::ConfigRecord record = frame::ReadConfigAsTheRunsDoOrStop();
    return "korvanex.cfg in " + dos::CurrentFolderText() + ": board " + Quoted(record.BoardName) +
           " of " + Quoted(record.OperatorName) + ", net address " + Quoted(record.NetAddress);
  });
}

// Needs no Probe, since trouble comes back as text and an empty text means none. An empty
// dosFolder stands for the working folder and is left out of the line.
Finding CheckWritableFolder(std::string_view what, std::string_view dosFolder) {
  std::string hostFolder;
  const std::string trouble = dos::FolderWriteTrouble(dosFolder, hostFolder);
  std::string text = std::string(what);
  if (!dosFolder.empty()) text += " " + std::string(dosFolder);
  text += " (" + hostFolder + "): ";
  if (!trouble.empty()) return {false, text + trouble};
  return {true, text + "this user may create and replace files there"};
}

// Opens the files of the base one after another; the first that fails ends the probe, and its stop
// becomes the finding. The header count and the range from MSGINFO.BBS are shown side by side, not
// compared.
Finding CheckMessageBase(const shared::ConfigRecord& config) {
  const std::string base = config.MessageBasePath.Text();
  return Probe([base] {
    const shared::MessageInfo info = shared::ReadMessageInfo(base);
    shared::HeaderReader headers = shared::HeaderReader::Open(base);
    // Closed again at once, because opening it is the whole test.
    dos::File text = dos::OpenReadOnly(shared::FileInDirectory(base, "\\MSGTXT.BBS"));
    dos::Close(text);
    const int64_t count = headers.HeaderCount();
    headers.Close();
    return "message base " + base + ": " + std::to_string(count) + " message headers, " +
           "MSGINFO.BBS says messages " + std::to_string(info.LowMessage) + " to " +
           std::to_string(info.HighMessage) + "; MSGHDR.BBS and MSGTXT.BBS open for reading";
  });
}

Finding CheckAreaList(const shared::ConfigRecord& config) {
  const std::string folder = config.AreaListPath.Text();
  return Probe([folder] {
    const std::string name = shared::AreaListFileName(folder);
    dos::TextReader reader = shared::OpenAreaList(folder);
    const size_t areas = shared::ReadAreaList(reader).size();
    const std::string text = "area list " + name + " (" +
                             dos::ShownHostPath(dos::ResolveDosName(name).HostPath) +
                             "): " + std::to_string(areas) + (areas == 1 ? " area" : " areas");
    // An empty list reads without an error, so the child has to end itself with a code other than
    // 0 for Probe to make it a problem.
    if (areas == 0)
      dos::Exit(kProblemExitCode, text + " -- run talverin, or name the areas in AREAS.BBS");
    return text;
  });
}

// korvan.lck: another program running now, a lock file this user can't open, and a
// commit that a killed run left for the next start.
std::vector<Finding> CheckRunLock() {
  std::vector<Finding> findings;
  const std::string here = dos::CurrentFolderText();
  // No return here: the lock is still looked at, so both findings can appear.
  if (dos::ResolveDosName(dos::kIntentRecordName).Exists) {
    findings.push_back({false, std::string(dos::kIntentRecordName) + " in " + here +
                                   ": a run was stopped while it put its files in place -- "
                                   "start korvanex once: it finishes that first"});
  }
  // Without O_CREAT, so the check doesn't make the lock file itself. Asking for write access as
  // well brings out a file that this user may only read.
  const int fd = open(dos::kRunLockName, O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    findings.push_back({true, std::string(dos::kRunLockName) + " in " + here +
                                  ": not there yet; the first run makes it"});
    return findings;
  }
  if (fd < 0) {
    dos::FileFault fault;
    fault.Operation = dos::HostOperation::OpenForWriting;
    fault.DosName = dos::kRunLockName;
    const std::string path = here + "/" + dos::kRunLockName;
    fault.HostPath = path;
    fault.HostErrno = errno;
    findings.push_back(
        {false,
         dos::FileErrorReport(dos::DosErrorFromHost(fault.HostErrno, fault.Operation), fault)});
    return findings;
  }
  // The zeroed fields matter: start and length 0 cover the whole file, and Linux wants l_pid to be
  // 0 for this kind of lock query.
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // Only asks, without taking the lock, so a program starting now is not held up. The kernel sets
  // l_type to F_UNLCK when nothing stands in the way.
  const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  if (held) {
    findings.push_back({false, std::string(dos::kRunLockName) + " in " + here +
                                   ": a program of the suite runs here now -- check again "
                                   "once it has ended"});
  } else {
    findings.push_back({true, std::string(dos::kRunLockName) + " in " + here +
                                  ": no other program of the suite runs here"});
  }
  return findings;
}

// Walks the headers to the end, so the newest message is the last one in the file, not the highest
// number. Must follow a message base check that went well.
Finding CheckScanPointer(const shared::ConfigRecord& config) {
  return Probe([config] {
    const std::string base = config.MessageBasePath.Text();
    shared::HeaderReader headers = shared::HeaderReader::Open(base);
    // Empty for a base without messages, which keeps that apart from a message number 0 and skips
    // the comparison below.
    std::optional<int16_t> newest;
    int64_t count = 0;
    shared::MessageHeader header;
    while (headers.ReadNext(header)) {
      newest = header.MessageNumber;
      ++count;
    }
    headers.Close();
    const std::string newestText = newest ? std::to_string(*newest) : "none";
    // Must come before LoadScanPointer, which takes a missing file for a first run and seeds it.
    if (!dos::FileIsPresent(shared::kScanPointerFileName)) {
      return std::string(shared::kScanPointerFileName) +
             ": not there yet; the first run counts every message of the base (" +
             std::to_string(count) + "), or run pinmark first to count from now on";
    }
    RunState state;
    state.Config = config;
    LoadScanPointer(state);
    const std::string pointer = "scan pointer " + std::to_string(state.ScanPointer) + " in " +
                                std::string(shared::kScanPointerFileName);
    // Equal is fine: pointer 120 with newest 120 means nothing new. Pointer 3000 with newest 120
    // is a problem, as messages 121 to 3000 would go uncounted.
    if (newest && state.ScanPointer > *newest) {
      dos::Exit(kProblemExitCode,
                pointer + " is above the newest message " + newestText +
                    ": the base looks renumbered (packed), and a run counts nothing until "
                    "messages pass the pointer -- run pinmark to set it to the newest message");
    }
    return pointer + ", newest message " + newestText;
  });
}

}  // namespace

std::vector<Finding> CheckSetup() {
  std::vector<Finding> findings;
  findings.push_back(CheckConfiguration());
  // Kept now, because later findings move the back of the list.
  const bool configured = findings.back().Ok;
  findings.push_back(CheckWritableFolder("working folder", ""));
  for (Finding& finding : CheckRunLock()) findings.push_back(std::move(finding));
  // Without a configuration there are no folder names to check, so the list ends after the working
  // folder and the lock.
  if (!configured) return findings;
  shared::ConfigRecord config;
  if (shared::ReadConfigFile(config) != shared::ConfigReadResult::Ok) return findings;
  findings.push_back(CheckMessageBase(config));
  const bool baseOpens = findings.back().Ok;
  findings.push_back(CheckAreaList(config));
  findings.push_back(CheckWritableFolder("data folder", config.DataPath.Text()));
  findings.push_back(CheckWritableFolder("area report folder", config.AreaReportPath.Text()));
  findings.push_back(CheckWritableFolder("summary folder", config.SummaryPath.Text()));
  // The pointer is held against the base's newest message, so only a base that opens.
  if (baseOpens) findings.push_back(CheckScanPointer(config));
  return findings;
}

// Works byte by byte. A line end inside the text becomes '?' too, so a finding stays on one line;
// bytes from 0x80 up pass unchanged.
std::string FindingLine(const Finding& finding) {
  std::string line = finding.Ok ? "ok: " : "problem: ";
  for (char c : finding.Text) {
    const auto byte = static_cast<unsigned char>(c);
    line.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  return line;
}

// Prints each finding before it decides on the exit code, so an early problem doesn't hide the
// later lines.
void AnswerCheck(int argc, char** argv) {
  if (!frame::HasArgument(argc, argv, "--check")) return;
  bool allOk = true;
  for (const Finding& finding : CheckSetup()) {
    const std::string line = FindingLine(finding) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    allOk = allOk && finding.Ok;
  }
  std::fflush(stdout);
  dos::Exit(allOk ? 0 : kProblemExitCode);
}

}  // namespace reporter
