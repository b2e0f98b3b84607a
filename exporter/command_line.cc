#include "exporter/command_line.h"

#include "exporter/export/export_output.h"
#include "exporter/packet/fidonet_address.h"
#include "exporter/packet/packet_format.h"
#include "exporter/packet/packet_tags.h"
#include "platform/stop/dos_errors.h"

namespace exporter {
namespace {

constexpr std::string_view kForms = "--json, --csv, --csv-periods, --html FILE and --packet FOLDER";

struct FormChoice {
  int Count = 0;
  ExportOptions Options;
  bool PacketOnlyGiven = false;
};

// An option that takes a value, as "--name VALUE" or "--name=VALUE".
struct ValueOption {
  std::string_view Name;
  std::string_view Needs;  // what the value is, for the message
  bool PacketOnly;
  std::string ExportOptions::* Target;
};

constexpr ValueOption kValueOptions[] = {
    {"--html", "the name of the page's file", false, &ExportOptions::HtmlFile},
    {"--packet", "the folder the packet goes into", false, &ExportOptions::PacketFolder},
    {"--tags", "the name of the tags file", true, &ExportOptions::TagsFile},
    {"--uplink", "the address the packet is for", true, &ExportOptions::Uplink},
    {"--from", "the address the packet comes from", true, &ExportOptions::From},
    {"--password", "the packet's password", true, &ExportOptions::Password},
    {"--summary", "the echo tag of the summary", true, &ExportOptions::SummaryTag},
    {"--trends", "the echo tag of the trends", true, &ExportOptions::TrendsTag},
};

CommandLine Wrong(std::string problem) {
  CommandLine result;
  result.Problem = std::move(problem);
  return result;
}

// The option `argument` names, with its value taken (from the next argument when it is
// not joined by "="); nullptr when it is no value option. `problem` tells a missing value.
const ValueOption* TakeValueOption(std::span<const std::string_view> arguments, size_t& k,
                                   std::string& value, std::string& problem) {
  const std::string_view argument = arguments[k];
  for (const ValueOption& option : kValueOptions) {
    if (argument == option.Name) {
      if (k + 1 < arguments.size()) value = std::string(arguments[++k]);
    } else if (argument.starts_with(option.Name) && argument.size() > option.Name.size() &&
               argument[option.Name.size()] == '=') {
      value = std::string(argument.substr(option.Name.size() + 1));
    } else {
      continue;
    }
    if (value.empty()) problem = std::string(option.Name) + " needs " + std::string(option.Needs);
    return &option;
  }
  return nullptr;
}

// "" when one argument is taken, else what is wrong with it.
std::string TakeArgument(std::span<const std::string_view> arguments, size_t& k,
                         FormChoice& choice) {
  const std::string_view argument = arguments[k];
  if (argument == "--again") {
    choice.Options.Again = true;
    choice.PacketOnlyGiven = true;
    return "";
  }
  if (argument == "--json" || argument == "--csv" || argument == "--csv-periods") {
    ++choice.Count;
    choice.Options.Format = argument == "--json"  ? ExportFormat::Json
                            : argument == "--csv" ? ExportFormat::Csv
                                                  : ExportFormat::CsvPeriods;
    return "";
  }
  std::string value, problem;
  const ValueOption* option = TakeValueOption(arguments, k, value, problem);
  if (option == nullptr) return "unknown argument '" + std::string(argument) + "'";
  if (!problem.empty()) return problem;
  choice.Options.*(option->Target) = value;
  choice.Options.TagsFileNamed |= option->Name == "--tags";
  choice.PacketOnlyGiven |= option->PacketOnly;
  if (!option->PacketOnly) {
    ++choice.Count;
    choice.Options.Format = option->Name == "--html" ? ExportFormat::Html : ExportFormat::Packet;
  }
  return "";
}

// What is wrong with the packet's options, or "".
std::string PacketProblem(const ExportOptions& options) {
  if (options.Uplink.empty()) return "--packet needs --uplink ADDRESS";
  if (!ParseFidoAddress(options.Uplink))
    return "--uplink '" + options.Uplink + "' is no zone:net/node address";
  if (!options.From.empty() && !ParseFidoAddress(options.From))
    return "--from '" + options.From + "' is no zone:net/node address";
  if (options.Password.size() > kPasswordSize) return "--password has more than 8 characters";
  for (const auto& [name, tag] :
       {std::pair{"--summary", &options.SummaryTag}, std::pair{"--trends", &options.TrendsTag}}) {
    if (tag->empty()) continue;
    const std::string problem = TagProblem(*tag);
    if (!problem.empty()) return std::string(name) + ": " + problem;
  }
  return "";
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  FormChoice choice;
  for (size_t k = 0; k < arguments.size(); ++k) {
    std::string problem = TakeArgument(arguments, k, choice);
    if (!problem.empty()) return Wrong(std::move(problem));
  }
  if (choice.Count == 0) return Wrong("name one of " + std::string(kForms));
  if (choice.Count > 1) return Wrong("name only one of " + std::string(kForms));
  const bool packet = choice.Options.Format == ExportFormat::Packet;
  if (choice.PacketOnlyGiven && !packet)
    return Wrong(
        "--tags, --uplink, --from, --password, --summary, --trends and --again go with "
        "--packet");
  if (packet) {
    std::string problem = PacketProblem(choice.Options);
    if (!problem.empty()) return Wrong(std::move(problem));
  }
  return CommandLine{CommandLineRequest::Export, choice.Options, {}};
}

ExportOptions ExamineArguments(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
  CommandLine line = ParseCommandLine(arguments);
  if (line.Request == CommandLineRequest::Export) return line.Options;
  WriteMessageLine("korvastat: " + line.Problem);
  WriteMessageLine("Try 'korvastat --help' for more information.");
  dos::Exit(kWrongCommandLineExitCode);
}

}  // namespace exporter
