// A run that overflows its stack still ends the way a signal ends it: its handler runs on a
// stack of its own, so the temporaries of its unfinished commit go and the terminal is put
// back, leaving the old files as they were.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "console/host_terminal.h"
#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

volatile long neverReached = -1;

// Takes a page of stack per call until there is none left.
[[gnu::noinline]] long Descend(long depth) {
  volatile char page[4096];
  page[0] = static_cast<char>(depth);
  if (depth == neverReached) return 0;
  return Descend(depth + 1) + page[0];
}

TEST(KeptState, StackOverflowRemovesTheTemporariesAndPutsTheTerminalBack) {
  suite_test::ScratchFolder folder;
  suite_test::PutFile("GENERALC.DAT", "old tallies");
  const suite_test::ChildOutcome outcome = suite_test::RunInChild([] {
    con::host::SetUpTerminal();  // auto-wrap off, as the terminal backend draws
    dos::File file = dos::Create("GENERALC.DAT");
    suite_test::WriteText(file, "new tallies");
    dos::CloseDeferred(file);
    Descend(0);
  });
  EXPECT_EQ(outcome.ExitCode, 128 + SIGSEGV);
  EXPECT_NE(outcome.Output.find("\x1b[?7h"), std::string::npos) << "auto-wrap not put back";
  EXPECT_EQ(suite_test::FileText("GENERALC.DAT"), "old tallies");
  EXPECT_EQ(suite_test::AllEntriesOf("."), (std::set<std::string>{"GENERALC.DAT"}));
}

}  // namespace
