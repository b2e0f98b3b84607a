#include "reporter/area_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "reporter/reporter_test_support.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"

namespace reporter {
namespace {

namespace fs = std::filesystem;

using test_support::MakeState;
using test_support::ScratchRun;

// The message base opens once, at the first named area, and the run's next scan pointer
// is the number of the last header in the file; a table with no named area never looks
// at the base, so a missing one is no stop there.
TEST(AreaLoopTest, MessageBaseIsOpenedOnlyForNamedAreas) {
  struct Case {
    std::string Name;
    std::vector<fixture::AreaLine> Areas;
    std::vector<std::string> Missing;  // message-base files removed
    int ExitCode;
    uint16_t ScanPointer;  // in korvan.num afterwards
    bool TallyFileSaved;
    bool CutTallyFile = false;  // the area's tally file ends inside a record
  };
  const Case cases[] = {
      {"no named area, no base",
       {{1, "__"}, {2, "--"}},
       {"MSGHDR.BBS", "MSGTXT.BBS"},
       0,
       42,
       false},
      {"named area, whole base", {{1, "General"}}, {}, 0, 77, true},
      {"named area, no MSGHDR.BBS", {{1, "General"}}, {"MSGHDR.BBS"}, 2, 42, false},
      {"named area, no MSGTXT.BBS", {{1, "General"}}, {"MSGTXT.BBS"}, 2, 42, false},
      // The first area's tally file is read before the base is opened.
      {"cut tally file, no MSGHDR.BBS", {{1, "General"}}, {"MSGHDR.BBS"}, 100, 42, true, true},
  };
  for (const Case& c : cases) {
    ScratchRun run("area-loop-base");
    fixture::Board board;
    board.Messages = {fixture::PostWithOrigin("Ann", 1), fixture::PostWithOrigin("Bob", 9)};
    board.Messages[0].Number = 50;
    board.Messages[1].Number = 77;  // a board that no area names
    fixture::WriteTestFolder(run.Path, fixture::TestConfig(), board, c.Areas);
    for (const std::string& name : c.Missing) fs::remove(run.Path / "msgbase" / name);
    fixture::WriteScanPointer(run.Path / "korvan.num", 42);
    if (c.CutTallyFile) fixture::WriteBytes(run.Path / "data" / "GENERAL.DAT", {1, 2, 3, 4, 5});
    RunState state = MakeState();
    SCOPED_TRACE(c.Name);
    if (c.ExitCode == 0) {
      ProcessAreas(state);
    } else {
      suite_test::ExpectStop(c.ExitCode, [&] { ProcessAreas(state); });
    }
    EXPECT_EQ(suite_test::ReadBytes(run.Path / "korvan.num"),
              (std::vector<uint8_t>{static_cast<uint8_t>(c.ScanPointer & 0xFF),
                                    static_cast<uint8_t>(c.ScanPointer >> 8)}))
        << c.Name;
    // A stopped run leaves no new tally file and no summary behind.
    EXPECT_EQ(fs::exists(run.Path / "reports" / "SUMMARY.RPT"), c.ExitCode == 0) << c.Name;
    EXPECT_EQ(!suite_test::EntriesOf(run.Path / "data").empty(), c.TallyFileSaved) << c.Name;
  }
}

}  // namespace
}  // namespace reporter
