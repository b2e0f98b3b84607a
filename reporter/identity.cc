#include "reporter/identity.h"

#include "reporter/switches.h"
#include "reporter/usage_screen.h"

namespace reporter {

namespace {

bool IsRunSwitch(std::string_view argument) {
  const Switch which = SwitchOf(argument);
  return which != Switch::None && which != Switch::Help;
}

bool IsHelpSwitch(std::string_view argument) { return SwitchOf(argument) == Switch::Help; }

}  // namespace

const frame::ProgramIdentity kKorvanexProgram{.Name = "KORVANEX",
                                              .Command = "korvanex",
                                              .HelpText = {},
                                              .IsSwitch = &IsRunSwitch,
                                              .IsHelpSwitch = &IsHelpSwitch,
                                              .WriteUsageScreen = &WriteUsageScreen};

}  // namespace reporter
