/*
 * Sends finished text out by three routes: standard output, standard error and page files. The
 * first two loop over partial writes and retry after an interrupting signal, but a failure stops
 * the program on standard output and is ignored on standard error. Page files take two steps:
 * WritePageFile for each page, then one PlacePageFiles.
 */
#include "exporter/export/export_output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <span>
#include <string>

#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/stop/dos_errors.h"
#include "platform/stop/ending_signals.h"
#include "platform/stop/error_report.h"

namespace exporter {

void SetUpOutput() {
  dos::SetErrorLineWriter(WriteMessageLine);
  dos::LeaveOutRuntimeErrorLine();
  dos::InstallOutOfMemoryStop();
  dos::InstallEndingSignalHandlers();
  // Standard output is the export itself: once nobody reads it, there is nothing left to do.
  std::signal(SIGPIPE, SIG_DFL);
}

namespace {

// Standard output as the stop names it: the file it was sent to, where it is one.
std::string StandardOutputPath() {
  char target[4096];
  // readlink adds no terminator, so the text is cut by the returned length. A pipe reads as
  // "pipe:[...]", without a leading slash, and falls through to the general name, as a failure
  // does.
  const ssize_t got = readlink("/proc/self/fd/1", target, sizeof target - 1);
  if (got > 0 && target[0] == '/') return std::string(target, static_cast<size_t>(got));
  return "/dev/stdout";
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that takes nothing sets no errno, so it is reported as a full disk. This call must
      // not return: the line after it would use -1 as a size.
      dos::HostFileError(dos::HostOperation::Write, "standard output", StandardOutputPath(),
                         written < 0 ? errno : ENOSPC, dos::Site::current());
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void PassPiece(std::string& text, const std::function<void(std::string_view)>& write, bool all) {
  constexpr size_t kPiece = 64 * 1024;
  // An empty text is never passed on, even with `all`.
  if (text.empty() || (!all && text.size() < kPiece)) return;
  write(text);
  text.clear();
}

void WriteMessageLine(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere to tell it
    rest.remove_prefix(static_cast<size_t>(written));
  }
}

void WritePageFile(std::string_view dosName, std::string_view text) {
  dos::File file = dos::Create(dosName);
  dos::Write(file,
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  dos::CloseDeferred(file);
}

void PlacePageFiles() { dos::PlaceReplacements(); }

}  // namespace exporter
