#include "program_frame/standard_arguments.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/dos_errors.h"
#include "platform/host_clock.h"

namespace frame {
namespace {

void WriteAll(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void HandleStandardArguments(int argc, char** argv, const shared::ProgramIdentity& program) {
  std::vector<std::string_view> arguments;
  for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
  const shared::ArgumentReview review = shared::ReviewArguments(program, arguments);
  switch (review.Action) {
    case shared::ArgumentAction::Help:
      if (program.ShowUsageScreen != nullptr) {
        con::Start();
        program.ShowUsageScreen();
      }
      WriteAll(stdout, program.HelpText);
      dos::Exit(0);
    case shared::ArgumentAction::Version:
      WriteAll(stdout, shared::VersionText(program) + "\n");
      dos::Exit(0);
    case shared::ArgumentAction::Run:
      break;
  }
  for (const std::string& argument : review.Ignored) {
    WriteAll(stderr, shared::IgnoredArgumentLine(program, argument) + "\n");
  }
  con::SetLogHeading(shared::RunLine(program, dos::Now()));
}

}  // namespace frame
