// The ending signals: their handler runs the file layer's cleanup, writes out standard
// output and runs the signal cleanup list, then the process ends by the signal.
#include "platform/stop/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <set>
#include <string>

#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/host/standard_output.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

void Say(const char* text) {
  ssize_t written = write(STDOUT_FILENO, text, std::char_traits<char>::length(text));
  (void)written;
}

void SayFirst() { Say("first "); }

TEST(EndingSignals, TheHandlerRunsFilesThenOutputThenTheListLastFirstAndEndsBySignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
    SCOPED_TRACE(sig);
    const suite_test::ChildOutcome outcome = suite_test::RunInChild([sig] {
      AddSignalCleanup(SayFirst);
      AddSignalCleanup([] { Say("second "); });
      AddSignalCleanup(SayFirst);  // already there: runs once
      SetFileSignalCleanup([] { Say("files "); });
      InstallEndingSignalHandlers();
      InstallEndingSignalHandlers();
      GatherStandardOutput("gathered ");
      EXPECT_FALSE(InEndingSignal());
      raise(sig);
    });
    EXPECT_EQ(outcome.ExitCode, 128 + sig);
    EXPECT_EQ(outcome.Output, "files gathered second first ");
  }
}

TEST(EndingSignals, AClaimedTimerSignalStaysAndABrokenPipeIsIgnored) {
  const suite_test::ChildOutcome outcome = suite_test::RunInChild([] {
    signal(SIGPROF, [](int) { Say("profiler "); });
    InstallEndingSignalHandlers();
    raise(SIGPROF);
    raise(SIGPIPE);
    Say("went on");
  });
  EXPECT_EQ(outcome.ExitCode, suite_test::kReturnedExitCode);
  EXPECT_EQ(outcome.Output, "profiler went on");
}

// Without any console: a program that draws no screen keeps its old files as well.
TEST(EndingSignals, AKilledRunLeavesTheOldFilesAndNoTemporary) {
  suite_test::ScratchFolder folder;
  suite_test::PutFile("TALLY.DAT", "old");
  suite_test::PutFile("AREAS.RPT", "old list");
  const suite_test::ChildOutcome outcome = suite_test::RunInChild([] {
    InstallEndingSignalHandlers();
    File pending = Create("TALLY.DAT");
    suite_test::WriteText(pending, "new");
    CloseDeferred(pending);
    File open = Create("AREAS.RPT");
    suite_test::WriteText(open, "new list");
    raise(SIGTERM);
  });
  EXPECT_EQ(outcome.ExitCode, 128 + SIGTERM);
  EXPECT_EQ(suite_test::FileText("TALLY.DAT"), "old");
  EXPECT_EQ(suite_test::AllEntriesOf("."), (std::set<std::string>{"AREAS.RPT", "TALLY.DAT"}));
}

}  // namespace
}  // namespace dos
