// The installed suite as the install tests see it: `cmake --install --prefix` of this
// build into a scratch folder once per test process, a scratch working folder per test,
// small boards written in code, and the installed manual pages as man(1) renders them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fixture_writer/run_program.h"

namespace installed {

namespace fs = std::filesystem;

// Where the examples of the pages stand: the scratch folder of a test is written so in
// what a program prints before it is looked for in a page.
inline constexpr std::string_view kPageFolder = "/srv/bbs/stats";

class InstalledSuite : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  static fs::path Installed(const std::string& program);
  static const fs::path& Prefix();
  static const std::string& InstallOutput();

  fixture::ProgramResult Run(const std::string& program, const std::vector<std::string>& args,
                             const std::string& keys = {}) const;
  // A board of three messages by two authors on boards 1 and 7, numbered 10 to 12, with
  // the areas GeneralChat (board 1) and SysopOnly (board 7).
  void WriteSmallBoard() const;
  std::string FileText(const fs::path& file) const;
  // `text` with this test's folder written as kPageFolder.
  std::string AsInPage(std::string text) const;

  fs::path Folder;
};

// The tests of the pages need man(1); without it they are skipped.
class InstalledPages : public InstalledSuite {
 protected:
  void SetUp() override;

  // Standard output of `man ARGS`; standard error as well when `withErrors`.
  fixture::ProgramResult Man(const std::string& args, bool withErrors = false) const;
  // The installed page ("share/man/man1/korvanex.1.gz") as man renders it, one entry per
  // line, blanks trimmed on both sides.
  std::vector<std::string> RenderedLines(const std::string& page) const;
  // The rendered page as one text, every run of blanks and line ends made one blank, so
  // that a phrase is found wherever the lines break.
  std::string RenderedText(const std::string& page) const;
};

std::string Trimmed(std::string_view line);
// The lines of `text` that hold more than blanks, trimmed; "\r" is taken for a blank.
std::vector<std::string> NonEmptyLines(std::string_view text);
// "share/man/man1/<program>.1.gz".
std::string PageOf(const std::string& program);

}  // namespace installed
