// korvastat's command line: one of --json, --csv, --html FILE and --packet FOLDER (with
// the packet's own options). --help and --version are answered before it is read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/export/export_state.h"

namespace exporter {

// A command line that names no form, two forms or something unknown.
constexpr int kWrongCommandLineExitCode = 1;

enum class CommandLineRequest { Export, Wrong };

struct CommandLine {
  CommandLineRequest Request = CommandLineRequest::Wrong;
  ExportOptions Options;
  std::string Problem;  // for Wrong: what is not understood
};

// Exactly one form must be named. "--html FILE" and "--html=FILE" both name the page's
// file.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// Shows what is wrong and ends with kWrongCommandLineExitCode; returns the options of an
// export.
ExportOptions ExamineArguments(int argc, char** argv);

}  // namespace exporter
