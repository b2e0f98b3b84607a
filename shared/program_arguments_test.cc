/*
 * Checks how a program and a moment become one banner line, and how a list of arguments becomes an
 * action plus the arguments left over. Both tests pass fixed values, so each expected result is
 * exact.
 */
#include "shared/program_arguments.h"

#include <gtest/gtest.h>

namespace shared {
namespace {

TEST(RunLineTest, IsoDateAndTimeWithLeadingZeros) {
  struct Case {
    dos::DateTime Now;
    const char* Line;
  };
  const Case cases[] = {
      {{2026, 1, 5, 3, 4, 9, 99}, "TALVERIN 1.40 run of 2026-01-05 03:04:09"},
      {{2026, 12, 20, 23, 59, 59, 0}, "TALVERIN 1.40 run of 2026-12-20 23:59:59"},
      {{1999, 10, 31, 0, 0, 0, 0}, "TALVERIN 1.40 run of 1999-10-31 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLine(kTalverinProgram, c.Now), c.Line);
}

TEST(ReviewArgumentsTest, FirstHelpOrVersionDecidesElseEveryArgumentIsIgnored) {
  // Near misses: a longer word, a single dash, a capital letter and a bare "--" decide nothing, so
  // all six must come back in their order.
  const std::string_view none[] = {"a", "--versions", "-help", "/H", "--", "-v"};
  ArgumentReview review = ReviewArguments(kPinmarkProgram, none);
  EXPECT_EQ(review.Action, ArgumentAction::Run);
  EXPECT_EQ(review.Ignored, std::vector<std::string>(std::begin(none), std::end(none)));
  const std::string_view version[] = {"a", "--version", "-h"};
  EXPECT_EQ(ReviewArguments(kPinmarkProgram, version).Action, ArgumentAction::Version);
  const std::string_view help[] = {"/?", "--version"};
  EXPECT_EQ(ReviewArguments(kPinmarkProgram, help).Action, ArgumentAction::Help);
}

}  // namespace
}  // namespace shared
