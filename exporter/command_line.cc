#include "exporter/command_line.h"

#include "exporter/export_output.h"
#include "platform/dos_errors.h"

namespace exporter {
namespace {

constexpr std::string_view kHtmlOption = "--html";

struct FormChoice {
  int Count = 0;
  ExportOptions Options;
};

void Choose(FormChoice& choice, ExportFormat format, std::string_view htmlFile = {}) {
  ++choice.Count;
  choice.Options.Format = format;
  choice.Options.HtmlFile = std::string(htmlFile);
}

CommandLine Wrong(std::string problem) {
  CommandLine result;
  result.Problem = std::move(problem);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  for (std::string_view argument : arguments) {
    if (argument == "--help") return CommandLine{CommandLineRequest::Help, {}, {}};
  }
  for (std::string_view argument : arguments) {
    if (argument == "--version") return CommandLine{CommandLineRequest::Version, {}, {}};
  }
  FormChoice choice;
  for (size_t k = 0; k < arguments.size(); ++k) {
    std::string_view argument = arguments[k];
    if (argument == "--json") {
      Choose(choice, ExportFormat::Json);
    } else if (argument == "--csv") {
      Choose(choice, ExportFormat::Csv);
    } else if (argument == kHtmlOption) {
      if (k + 1 == arguments.size()) return Wrong("--html needs the name of the page's file");
      Choose(choice, ExportFormat::Html, arguments[++k]);
    } else if (argument.starts_with("--html=")) {
      Choose(choice, ExportFormat::Html, argument.substr(kHtmlOption.size() + 1));
    } else {
      return Wrong("unknown argument '" + std::string(argument) + "'");
    }
    if (choice.Options.Format == ExportFormat::Html && choice.Options.HtmlFile.empty())
      return Wrong("--html needs the name of the page's file");
  }
  if (choice.Count == 0) return Wrong("name one of --json, --csv and --html FILE");
  if (choice.Count > 1) return Wrong("name only one of --json, --csv and --html FILE");
  return CommandLine{CommandLineRequest::Export, choice.Options, {}};
}

std::string UsageText() {
  return "Usage: korvastat --json | --csv | --html FILE\n"
         "Exports the tallies of the current report period of the KORVANEX working folder\n"
         "(the current directory, with korvanex.cfg) without changing any file of it.\n"
         "\n"
         "  --json       one JSON document on standard output\n"
         "  --csv        one CSV row per area and poster on standard output\n"
         "  --html FILE  web pages: the index into FILE, one page per area beside it\n"
         "  --help       show this text and end\n"
         "  --version    show the version and end\n"
         "\n"
         "Exit codes: 0 done, 1 command line not understood, 5 korvanex.cfg missing,\n"
         "10 korvanex.cfg too short, 11 an interrupted KORVANEX run left korvan.int,\n"
         "33 gave up waiting for another program of the suite, otherwise the number of\n"
         "the run-time error.\n";
}

ExportOptions ExamineArguments(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
  CommandLine line = ParseCommandLine(arguments);
  switch (line.Request) {
    case CommandLineRequest::Export:
      return line.Options;
    case CommandLineRequest::Help:
      WriteStandardOutput(UsageText());
      dos::Exit(0);
    case CommandLineRequest::Version:
      WriteStandardOutput("korvastat " + std::string(kProgramVersion) + "\n");
      dos::Exit(0);
    case CommandLineRequest::Wrong:
      break;
  }
  WriteMessageLine("korvastat: " + line.Problem);
  WriteMessageLine("Try 'korvastat --help' for more information.");
  dos::Exit(kWrongCommandLineExitCode);
}

}  // namespace exporter
