#include "tests/exporter/korvastat_runner.h"

#include <gtest/gtest.h>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace korvastat_test {

namespace fs = std::filesystem;

Run RunKeepingErrors(const fs::path& program, const std::vector<std::string>& arguments,
                     const fs::path& folder) {
  const fs::path errors = suite_test::MakeScratchFolder("korvastat-stderr") / "stderr.txt";
  std::vector<std::string> shell = {"-c", "err=$1; shift; exec \"$0\" \"$@\" 2>\"$err\"",
                                    program.string(), errors.string()};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  const fixture::ProgramResult result = fixture::RunProgram("/bin/sh", shell, folder);
  Run run;
  run.ExitCode = result.ExitCode;
  run.Out = result.Output;
  run.Err = suite_test::TextOf(suite_test::ReadBytes(errors));
  fs::remove_all(errors.parent_path());
  return run;
}

Run RunKorvastat(const std::vector<std::string>& arguments, const fs::path& folder) {
  return RunKeepingErrors(fixture::BinFolder() / "korvastat", arguments, folder);
}

nlohmann::json ParseExport(const std::string& text) {
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << text.substr(0, 400);
  return document;
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      EXPECT_NE(c, '\n') << "a bare LF ends no row";
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && row.empty() && !quoted) << "the last row has no CR LF";
  return rows;
}

}  // namespace korvastat_test
