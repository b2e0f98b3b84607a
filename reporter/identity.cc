/*
 * Gathers what the shared program frame needs to know about this program into one constant record:
 * its names, the help text, two argument tests and the usage screen writer. Both tests rest on
 * SwitchOf, so the spelling of the DOS switches is settled there. main hands the record to the
 * frame's argument handling before the console starts.
 */
#include "reporter/identity.h"

#include "reporter/switches.h"
#include "reporter/usage_screen.h"

namespace reporter {

namespace {

// The DOS switches that make a run, and --check, which looks over the setup instead.
bool IsRunSwitch(std::string_view argument) {
  // A switch read as Help is left to IsHelpSwitch; "--check" is matched as exact text, whatever
  // SwitchOf makes of it.
  const Switch which = SwitchOf(argument);
  return (which != Switch::None && which != Switch::Help) || argument == "--check";
}

bool IsHelpSwitch(std::string_view argument) { return SwitchOf(argument) == Switch::Help; }

// The switches are listed by hand, so a change to SwitchOf does not reach this text.
constexpr std::string_view kHelpText =
    "korvanex: counts, per message area of a Hudson message base, the new messages and\n"
    "text blocks of every author, keeps the tallies and writes the reports.\n"
    "It works in the current folder on korvanex.cfg, which names the message base, the\n"
    "area list and the folders of the tallies and the reports.\n"
    "Usage: korvanex [/r] [/n] [/l]\n"
    "       korvanex --check | /h | --help | --version\n"
    "  /r         write a report for every area with messages in the period\n"
    "  /n         begin a new report period after this run\n"
    "  /l         count only messages of the board's own net and node\n"
    "  --check    look over the setup, changing nothing: one line per finding\n"
    "  /h         show the usage screen of the DOS program\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "See korvanex(1), and korvanex.cfg(5) for the settings.\n";

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it, a
// namespace-scope const would be invisible to main.cc.
const frame::ProgramIdentity kKorvanexProgram{.Name = "KORVANEX",
                                              .Command = "korvanex",
                                              .HelpText = kHelpText,
                                              .IsSwitch = &IsRunSwitch,
                                              .IsHelpSwitch = &IsHelpSwitch,
                                              .WriteUsageScreen = &WriteUsageScreen};

}  // namespace reporter
