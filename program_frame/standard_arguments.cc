#include "program_frame/standard_arguments.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/host/host_clock.h"
#include "platform/stop/dos_errors.h"

namespace frame {
namespace {

void WriteAll(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void WriteToStandardOutput(std::string_view text) { WriteAll(stdout, text); }

ArgumentReview Review(int argc, char** argv, const ProgramIdentity& program) {
  std::vector<std::string_view> arguments;
  for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
  return ReviewArguments(program, arguments);
}

// Help or version, answered, ends the program; a run returns.
void Answer(const ArgumentReview& review, const ProgramIdentity& program,
            void (*write)(std::string_view text)) {
  switch (review.Action) {
    case ArgumentAction::UsageScreen:
      con::Start();
      EndWithUsageScreen(program);
    case ArgumentAction::Help:
      write(program.HelpText);
      dos::Exit(0);
    case ArgumentAction::Version:
      write(VersionText(program) + "\n");
      dos::Exit(0);
    case ArgumentAction::Run:
      break;
  }
}

}  // namespace

void HandleStandardArguments(int argc, char** argv, const ProgramIdentity& program) {
  const ArgumentReview review = Review(argc, argv, program);
  Answer(review, program, &WriteToStandardOutput);
  for (const std::string& argument : review.Ignored) {
    WriteAll(stderr, IgnoredArgumentLine(program, argument) + "\n");
  }
  con::SetLogHeading(RunLine(program, dos::Now()));
}

void AnswerHelpOrVersion(int argc, char** argv, const ProgramIdentity& program,
                         void (*write)(std::string_view text)) {
  Answer(Review(argc, argv, program), program, write);
}

bool HasArgument(int argc, char** argv, std::string_view wanted) {
  for (int k = 1; k < argc; ++k)
    if (wanted == argv[k]) return true;
  return false;
}

void EndWithUsageScreen(const ProgramIdentity& program) {
  if (program.WriteUsageScreen != nullptr) program.WriteUsageScreen();
  con::Finish();
  dos::Exit(0);
}

}  // namespace frame
