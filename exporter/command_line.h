// korvastat's command line: one of --json, --csv, --html FILE and --packet FOLDER (with
// the packet's own options), or --help / --version.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/export_state.h"
#include "shared/suite_version.h"

namespace exporter {

constexpr std::string_view kProgramVersion = shared::kSuiteVersion;
// A command line that names no form, two forms or something unknown.
constexpr int kWrongCommandLineExitCode = 1;

enum class CommandLineRequest { Export, Help, Version, Wrong };

struct CommandLine {
  CommandLineRequest Request = CommandLineRequest::Wrong;
  ExportOptions Options;
  std::string Problem;   // for Wrong: what is not understood
};

// --help or --version anywhere win; otherwise exactly one form must be named.
// "--html FILE" and "--html=FILE" both name the page's file.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage text of --help.
std::string UsageText();

// Shows the usage text or the version and ends with 0, or shows what is wrong and ends
// with kWrongCommandLineExitCode; returns the options of an export.
ExportOptions ExamineArguments(int argc, char** argv);

}  // namespace exporter
