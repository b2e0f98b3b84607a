#include "program_frame/program_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frame {
namespace {

// Programs made up for the machinery: one with a help text only, one with switches of
// its own and a help switch, the same with a DOS usage screen, one that takes --help
// alone and lets it win.
bool IsRunSwitch(std::string_view argument) { return argument == "/r"; }
bool IsHelpSwitch(std::string_view argument) { return argument == "/h"; }
void DrawNothing() {}
const ProgramIdentity kPlain{"PLAIN", "plain", "help\n"};
const ProgramIdentity kSwitched{"Switched", "switched", "help\n", &IsRunSwitch, &IsHelpSwitch};
const ProgramIdentity kWithScreen{"Screen",     "screen",      "help\n",
                                  &IsRunSwitch, &IsHelpSwitch, &DrawNothing};
const ProgramIdentity kLongHelp{.Name = "long",
                                .Command = "long",
                                .HelpText = "help\n",
                                .OnlyLongHelp = true,
                                .HelpOutranksVersion = true};

TEST(RunLineTest, IsoDateAndTimeWithLeadingZeros) {
  struct Case {
    dos::DateTime Now;
    const char* Line;
  };
  const Case cases[] = {
      {{2026, 1, 5, 3, 4, 9, 99}, "PLAIN 1.40 run of 2026-01-05 03:04:09"},
      {{2026, 12, 20, 23, 59, 59, 0}, "PLAIN 1.40 run of 2026-12-20 23:59:59"},
      {{1999, 10, 31, 0, 0, 0, 0}, "PLAIN 1.40 run of 1999-10-31 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLine(kPlain, c.Now), c.Line);
}

TEST(ReviewArgumentsTest, FirstHelpOrVersionDecidesElseEveryArgumentIsIgnored) {
  const std::string_view none[] = {"a", "--versions", "-help", "/H", "--", "-v"};
  ArgumentReview review = ReviewArguments(kPlain, none);
  EXPECT_EQ(review.Action, ArgumentAction::Run);
  EXPECT_EQ(review.Ignored, std::vector<std::string>(std::begin(none), std::end(none)));
  const std::string_view version[] = {"a", "--version", "-h"};
  EXPECT_EQ(ReviewArguments(kPlain, version).Action, ArgumentAction::Version);
  const std::string_view help[] = {"/?", "--version"};
  EXPECT_EQ(ReviewArguments(kPlain, help).Action, ArgumentAction::Help);
}

// Which argument decides: a program that takes only --help lets a help anywhere win over
// a version before it; a program's own switches and help switches are no ignored ones.
TEST(ReviewArgumentsTest, EachKindOfProgramsSpellingsAndPrecedence) {
  using A = ArgumentAction;
  struct Case {
    const ProgramIdentity* Program;
    std::vector<std::string_view> Arguments;
    A Action;
    std::vector<std::string> Ignored;
  };
  const Case cases[] = {
      {&kLongHelp, {"--csv", "--help"}, A::Help, {}},
      {&kLongHelp, {"--bogus", "--version"}, A::Version, {}},
      {&kLongHelp, {"--version", "--help"}, A::Help, {}},
      {&kLongHelp, {"-h", "-?", "/?"}, A::Run, {"-h", "-?", "/?"}},
      {&kPlain, {"--version", "--help"}, A::Version, {}},
      {&kSwitched, {"/r", "/x"}, A::Run, {"/x"}},
      {&kSwitched, {"/r", "/h", "--version"}, A::Help, {}},
      {&kPlain, {"/h"}, A::Run, {"/h"}},
      {&kPlain, {"/?"}, A::Help, {}},
      // With a usage screen the DOS spellings show it; --help, -h and -? the help text.
      {&kWithScreen, {"/r", "/h", "--version"}, A::UsageScreen, {}},
      {&kWithScreen, {"/?"}, A::UsageScreen, {}},
      {&kWithScreen, {"/r", "--help", "/h"}, A::Help, {}},
      {&kWithScreen, {"-h"}, A::Help, {}},
  };
  for (const Case& c : cases) {
    std::string shown(c.Program->Command);
    for (std::string_view a : c.Arguments) shown += " " + std::string(a);
    const ArgumentReview review = ReviewArguments(*c.Program, c.Arguments);
    EXPECT_EQ(review.Action, c.Action) << shown;
    EXPECT_EQ(review.Ignored, c.Ignored) << shown;
  }
}

TEST(VersionTextTest, NameAndTheSuitesVersion) {
  EXPECT_EQ(VersionText(kPlain), "PLAIN 1.40");
  EXPECT_EQ(VersionText(kSwitched), "Switched 1.40");
}

}  // namespace
}  // namespace frame
