#include "tests/install/installed_suite.h"

#include <cstdlib>
#include <sstream>
#include <tuple>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace installed {

namespace {

fs::path* prefix = nullptr;
int installExitCode = -1;
std::string* installOutput = nullptr;

}  // namespace

void InstalledSuite::SetUpTestSuite() {
  if (prefix != nullptr) return;  // one installation per test process
  prefix = new fs::path(suite_test::MakeScratchFolder("installed") / "prefix");
  fixture::ProgramResult install = fixture::RunProgram(
      CMAKE_COMMAND_PATH, {"--install", SUITE_BINARY_DIR, "--prefix", prefix->string()},
      fs::current_path());
  installExitCode = install.ExitCode;
  installOutput = new std::string(install.Output);
}

void InstalledSuite::SetUp() {
  ASSERT_EQ(installExitCode, 0) << *installOutput;
  Folder = fs::canonical(suite_test::ScratchFolderForThisTest("installed"));
}

fs::path InstalledSuite::Installed(const std::string& program) { return *prefix / "bin" / program; }
const fs::path& InstalledSuite::Prefix() { return *prefix; }
const std::string& InstalledSuite::InstallOutput() { return *installOutput; }

fixture::ProgramResult InstalledSuite::Run(const std::string& program,
                                           const std::vector<std::string>& args,
                                           const std::string& keys) const {
  return fixture::RunProgram(Installed(program).string(), args, Folder, keys);
}

void InstalledSuite::WriteSmallBoard() const {
  fixture::Board board;
  for (auto [number, boardNumber, from] :
       {std::tuple{10, 1, "Joe Miller"}, {11, 1, "Ann Baker"}, {12, 7, "Joe Miller"}}) {
    fixture::Message message;
    message.Number = static_cast<int16_t>(number);
    message.Board = static_cast<uint8_t>(boardNumber);
    message.From = from;
    board.Messages.push_back(message);
  }
  fixture::WriteTestFolder(Folder, fixture::TestConfig("Small Board"), board,
                           {{1, "General Chat"}, {7, "Sysop Only"}});
}

std::string InstalledSuite::FileText(const fs::path& file) const {
  return suite_test::FileText(Folder / file);
}

std::string InstalledSuite::AsInPage(std::string text) const {
  const std::string folder = Folder.string();
  for (size_t at = text.find(folder); at != std::string::npos;
       at = text.find(folder, at + kPageFolder.size()))
    text.replace(at, folder.size(), kPageFolder);
  return text;
}

void InstalledPages::SetUp() {
  InstalledSuite::SetUp();
  if (std::string(MAN_PROGRAM).empty()) GTEST_SKIP() << "man(1) is not installed";
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("MANWIDTH", "80", 1);
  setenv("MANROFFSEQ", "", 1);
  unsetenv("MAN_KEEP_FORMATTING");
}

fixture::ProgramResult InstalledPages::Man(const std::string& args, bool withErrors) const {
  std::string command = std::string(MAN_PROGRAM) + " " + args;
  command += withErrors ? " 2>&1 >/dev/null" : " 2>/dev/null";
  return fixture::RunProgram("/bin/sh", {"-c", command}, Folder);
}

std::vector<std::string> InstalledPages::RenderedLines(const std::string& page) const {
  std::vector<std::string> lines;
  std::istringstream text(Man("-l " + (Prefix() / page).string()).Output);
  for (std::string line; std::getline(text, line);) lines.push_back(Trimmed(line));
  return lines;
}

std::string InstalledPages::RenderedText(const std::string& page) const {
  std::string joined;
  for (const std::string& line : RenderedLines(page)) {
    for (char c : line) {
      if (c == ' ' && (joined.empty() || joined.back() == ' ')) continue;
      joined += c;
    }
    if (!joined.empty() && joined.back() != ' ') joined += ' ';
  }
  return joined;
}

std::string Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(" \r");
  if (first == std::string_view::npos) return {};
  return std::string(line.substr(first, line.find_last_not_of(" \r") - first + 1));
}

std::vector<std::string> NonEmptyLines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream stream{std::string(text)};
  for (std::string line; std::getline(stream, line);)
    if (!Trimmed(line).empty()) lines.push_back(Trimmed(line));
  return lines;
}

std::string PageOf(const std::string& program) { return "share/man/man1/" + program + ".1.gz"; }

}  // namespace installed
