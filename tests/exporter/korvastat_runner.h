// Runs korvastat in a board's working folder with its two output streams kept apart,
// and the checks that several tests of it share.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace korvastat_test {

struct Run {
  int ExitCode = -1;
  std::string Out;  // standard output
  std::string Err;  // standard error
};

// `program` (an absolute name) with `arguments` in `folder`, standard error kept apart.
Run RunKeepingErrors(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::filesystem::path& folder);

// bin/korvastat of the build with `arguments`, in `folder`.
Run RunKorvastat(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

// The JSON document, parsed; a document that does not parse fails the test.
nlohmann::json ParseExport(const std::string& text);

// The CSV rows of an export (RFC 4180), each row its fields; the row ends must be CR LF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

}  // namespace korvastat_test
