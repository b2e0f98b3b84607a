/*
 * Table-driven checks of two small text tasks: reading the command-line switches and wording an
 * elapsed time. Each row is tried independently of the others, and a failure prints that row's
 * input.
 */
#include "reporter/switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reporter/elapsed_time.h"

namespace reporter {
namespace {

TEST(ParseSwitchesTest, WholeArgumentsInEitherCase) {
  struct Case {
    std::vector<std::string_view> Arguments;
    bool NewPeriod, Reports, Local, Usage;
  };
  const Case cases[] = {
      {{}, false, false, false, false},
      {{"/n"}, true, false, false, false},
      {{"/N", "/R"}, true, true, false, false},
      {{"/l", "/L", "/l"}, false, false, true, false},
      {{"/x", "-r", "/rn", "n", "/", "/ n", "//n", "/n "}, false, false, false, false},
      {{"/r", "/h"}, false, true, false, true},
      // Nothing after /h is looked at.
      {{"/h", "/n", "/r"}, false, false, false, true},
      {{"/H"}, false, false, false, true},
      {{"/n", "/r", "/l"}, true, true, true, false},
  };
  for (const Case& c : cases) {
    // Each row needs a fresh state, because ParseSwitches sets flags and doesn't reset them: one
    // left over from an earlier row would hide a switch that was missed.
    RunState state;
    const bool usage = ParseSwitches(state, c.Arguments);
    std::string shown;
    // The brackets show where an argument begins and ends, so "/n " with its trailing space can be
    // told from "/n" in a failure message.
    for (std::string_view a : c.Arguments) shown += "[" + std::string(a) + "]";
    EXPECT_EQ(usage, c.Usage) << shown;
    EXPECT_EQ(state.NewPeriod, c.NewPeriod) << shown;
    EXPECT_EQ(state.WriteReports, c.Reports) << shown;
    EXPECT_EQ(state.LocalPostersOnly, c.Local) << shown;
  }
}

// The wording changes at 60, 120, 3600 and 7200 seconds, and the commas of the one-hour form are
// part of the expected text. An end below the start counts through midnight: 82800 to 3601 is
// 86400 - 82800 + 3601 = 7201 seconds, or 2 hours and 1 second.
TEST(ElapsedTimeTest, EveryRowOfTheTable) {
  struct Case {
    int32_t Start, End;
    std::string Text;
  };
  const Case cases[] = {
      {100, 100, "Time elapsed: 0 Seconds."},
      {0, 1, "Time elapsed: 1 Seconds."},
      {0, 59, "Time elapsed: 59 Seconds."},
      {0, 60, "Time elapsed: 1 Minute 0 Seconds."},
      {0, 119, "Time elapsed: 1 Minute 59 Seconds."},
      {0, 120, "Time elapsed: 2 Minutes, 0 Seconds."},
      {0, 3599, "Time elapsed: 59 Minutes, 59 Seconds."},
      {0, 3600, "Time elapsed: 1 Hour,0, Minutes, 0 Seconds."},
      {0, 3660, "Time elapsed: 1 Hour,1, Minutes, 0 Seconds."},
      {0, 7199, "Time elapsed: 1 Hour,59, Minutes, 59 Seconds."},
      {0, 7322, "Time elapsed: 2 Hours, 2 Minutes, 2 Seconds."},
      {1000, 1000 + 7200, "Time elapsed: 2 Hours, 0 Minutes, 0 Seconds."},
      // Past midnight: the end reading is the smaller one.
      {86399, 1, "Time elapsed: 2 Seconds."},
      {82800, 3601, "Time elapsed: 2 Hours, 0 Minutes, 1 Seconds."},
      {86340, 0, "Time elapsed: 1 Minute 0 Seconds."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElapsedTimeText(c.Start, c.End), c.Text) << c.Start << " to " << c.End;
  }
}

}  // namespace
}  // namespace reporter
