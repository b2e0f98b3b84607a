#include "program_frame/program_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"
#include "program_frame/usage_screen.h"

namespace frame {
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
  const std::string_view none[] = {"a", "--versions", "-help", "/H", "--", "-v"};
  ArgumentReview review = ReviewArguments(kPinmarkProgram, none);
  EXPECT_EQ(review.Action, ArgumentAction::Run);
  EXPECT_EQ(review.Ignored, std::vector<std::string>(std::begin(none), std::end(none)));
  const std::string_view version[] = {"a", "--version", "-h"};
  EXPECT_EQ(ReviewArguments(kPinmarkProgram, version).Action, ArgumentAction::Version);
  const std::string_view help[] = {"/?", "--version"};
  EXPECT_EQ(ReviewArguments(kPinmarkProgram, help).Action, ArgumentAction::Help);
}

// Which argument decides, program by program: korvastat takes only --help, and a help
// anywhere wins over a version before it; KORVANEX takes /h as help and its switches.
TEST(ReviewArgumentsTest, EachProgramsSpellingsAndPrecedence) {
  using A = ArgumentAction;
  struct Case {
    const ProgramIdentity* Program;
    std::vector<std::string_view> Arguments;
    A Action;
    std::vector<std::string> Ignored;
  };
  const Case cases[] = {
      {&kKorvastatProgram, {"--csv", "--help"}, A::Help, {}},
      {&kKorvastatProgram, {"--bogus", "--version"}, A::Version, {}},
      {&kKorvastatProgram, {"--version", "--help"}, A::Help, {}},
      {&kKorvastatProgram, {"-h", "-?", "/?"}, A::Run, {"-h", "-?", "/?"}},
      {&kPinmarkProgram, {"--version", "--help"}, A::Version, {}},
      {&kKorvanexProgram, {"/n", "/R", "/l", "/x"}, A::Run, {"/x"}},
      {&kKorvanexProgram, {"/r", "/H", "--version"}, A::Help, {}},
      {&kKorvacfgProgram, {"/h"}, A::Run, {"/h"}},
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
  EXPECT_EQ(VersionText(kKorvanexProgram), "KORVANEX 1.40");
  EXPECT_EQ(VersionText(kPinmarkProgram), "Pinmark 1.40");
  EXPECT_EQ(VersionText(kKorvastatProgram), "korvastat 1.40");
}

TEST(UsageScreenTest, ClearsInTheStartAttributeAndListsTheSwitches) {
  con::StartMemory();
  con::SetTextAttr(0x07);
  con::Write("left over");
  WriteKorvanexUsageScreen();
  const std::vector<std::string> lines = {
      "",
      "Tavo Oskel's little Quillmar Hudson Messagebase Traffic report",
      "",
      "USAGE:",
      "",
      "KORVANEX     [switches] ",
      "",
      "   Switches:",
      "        /n        Begin new report period",
      "        /r        Write report.",
      "        /l        Local posters only.",
      "        /h        Display this screen.",
      "",
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    EXPECT_EQ(con::RowText(row), lines[k] + std::string(80 - lines[k].size(), ' ')) << row;
  }
  EXPECT_EQ(con::CellAt(1, 1).Attr, 0x07);
  EXPECT_EQ(con::WhereY(), 14);
}

}  // namespace
}  // namespace frame
