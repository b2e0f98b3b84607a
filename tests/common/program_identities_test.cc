// The five programs' identities: which argument decides for each, and what every help
// text tells.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "area_list_maker/identity.h"
#include "configurator/identity.h"
#include "exporter/export/identity.h"
#include "pointer_setter/identity.h"
#include "program_frame/program_identity.h"
#include "reporter/identity.h"

namespace {

using area_list_maker::kTalverinProgram;
using cfg::kKorvacfgProgram;
using exporter::kKorvastatProgram;
using frame::ProgramIdentity;
using pointer_setter::kPinmarkProgram;
using reporter::kKorvanexProgram;

// korvastat takes only --help, and a help anywhere wins over a version before it;
// KORVANEX takes its switches, --check, and /h and /? for its usage screen.
TEST(ProgramIdentities, EachProgramsSpellingsAndPrecedence) {
  using A = frame::ArgumentAction;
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
      {&kPinmarkProgram, {"/?"}, A::Help, {}},
      {&kKorvanexProgram, {"/n", "/R", "/l", "/x"}, A::Run, {"/x"}},
      {&kKorvanexProgram, {"/r", "/H", "--version"}, A::UsageScreen, {}},
      {&kKorvanexProgram, {"/?"}, A::UsageScreen, {}},
      {&kKorvanexProgram, {"/r", "--help", "/h"}, A::Help, {}},
      {&kKorvanexProgram, {"-h"}, A::Help, {}},
      {&kKorvanexProgram, {"--check", "/r"}, A::Run, {}},
      {&kKorvacfgProgram, {"--print"}, A::Run, {}},
      {&kKorvacfgProgram, {"/h"}, A::Run, {"/h"}},
      {&kTalverinProgram, {"--print"}, A::Run, {"--print"}},
  };
  for (const Case& c : cases) {
    std::string shown(c.Program->Command);
    for (std::string_view a : c.Arguments) shown += " " + std::string(a);
    const frame::ArgumentReview review = frame::ReviewArguments(*c.Program, c.Arguments);
    EXPECT_EQ(review.Action, c.Action) << shown;
    EXPECT_EQ(review.Ignored, c.Ignored) << shown;
  }
}

// Every program's help says how to ask for help and the version, where it works and
// which manual page tells the rest; the version line is the name and the suite's version.
TEST(ProgramIdentities, HelpNamesHelpVersionTheFolderAndThePage) {
  const struct {
    const ProgramIdentity* Program;
    const char* Version;
  } programs[] = {{&kKorvanexProgram, "KORVANEX 1.40"},
                  {&kKorvacfgProgram, "KORVACFG 1.40"},
                  {&kTalverinProgram, "TALVERIN 1.40"},
                  {&kPinmarkProgram, "Pinmark 1.40"},
                  {&kKorvastatProgram, "korvastat 1.40"}};
  for (const auto& p : programs) {
    const std::string help(p.Program->HelpText);
    SCOPED_TRACE(p.Program->Command);
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_TRUE(help.find("current folder") != std::string::npos ||
                help.find("current directory") != std::string::npos);
    EXPECT_NE(help.find("See " + std::string(p.Program->Command) + "(1)"), std::string::npos);
    EXPECT_TRUE(help.ends_with(".\n"));
    EXPECT_EQ(frame::VersionText(*p.Program), p.Version);
  }
}

}  // namespace
