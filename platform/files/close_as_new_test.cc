#include <gtest/gtest.h>

#include "platform/files/dos_files.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

using suite_test::AllEntriesOf;
using suite_test::FileText;
using suite_test::PutFile;
using suite_test::ScratchFolder;
using suite_test::WriteText;

TEST(CloseAsNew, NamesTheNewFileOnlyWhereNothingIsThere) {
  ScratchFolder folder;
  File fresh = Create("00000001.pkt");
  WriteText(fresh, "first");
  EXPECT_TRUE(CloseAsNew(fresh));
  EXPECT_EQ(FileText("00000001.pkt"), "first");

  // A file of that name made from outside while the new one was written stays, and the
  // new one goes with its temporary file.
  File late = Create("00000002.pkt");
  WriteText(late, "second");
  PutFile("00000002.pkt", "made meanwhile");
  EXPECT_FALSE(CloseAsNew(late));
  EXPECT_EQ(FileText("00000002.pkt"), "made meanwhile");
  EXPECT_EQ(AllEntriesOf("."), (std::set<std::string>{"00000001.pkt", "00000002.pkt"}));
}

}  // namespace
}  // namespace dos
