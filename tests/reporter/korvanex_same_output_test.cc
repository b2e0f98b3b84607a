// Every file and every line of a sequence of runs on a generated board of 4000 messages
// in 20 areas, byte for byte as recorded from an earlier build: the tally files, the area
// reports, SUMMARY.RPT, korvan.num, korvanex.cfg and standard output. Today's date (the
// only thing that changes from day to day) is put in as a marker before each file's
// SHA-256 is taken, and so is the elapsed time.
//
// To record the sums anew: KORVANEX_RECORD_SUMS=1 korvanex_run_tests
//   --gtest_filter='KorvanexSameOutputTest.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shared/calendar.h"
#include "shared/config_record.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/fixture_writer/sha256.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSumsFile =
    fs::path(SUITE_SOURCE_DIR) / "tests/fixtures/same-output/bench-4000-20.sums";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Today's date text, the day number of a new tally file and the ReportStart of a new
// period become markers; so does the elapsed time of standard output.
std::vector<uint8_t> WithoutToday(const fs::path& relative, std::vector<uint8_t> bytes) {
  const int32_t today = shared::TodayDayNumber();
  const std::string extension = relative.extension().string();
  if (extension == ".DAT" && bytes.size() >= 4) {
    const uint32_t start = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    if (start == static_cast<uint32_t>(today)) bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xEE;
    return bytes;
  }
  if (relative == "korvanex.cfg" && bytes.size() == shared::kConfigRecordSize) {
    shared::ConfigRecord record =
        shared::DecodeConfigRecord(std::span<const uint8_t, shared::kConfigRecordSize>(bytes));
    if (record.ReportStart == today) record.ReportStart = 0;
    shared::EncodeConfigRecord(record, std::span<uint8_t, shared::kConfigRecordSize>(bytes));
    return bytes;
  }
  std::string text = suite_test::TextOf(bytes);
  ReplaceAll(text, shared::DateText(today), "<today>");
  return suite_test::BytesOf(text);
}

std::string ElapsedAsMarker(std::string output) {
  const std::string prefix = "Time elapsed: ";
  const size_t at = output.find(prefix);
  if (at == std::string::npos) return output;
  const size_t end = output.find(" Seconds.", at);
  if (end == std::string::npos) return output;
  output.replace(at + prefix.size(), end - at - prefix.size(), "<n>");
  return output;
}

// One line per output file of a step: "step path sha256".
void AddSums(const std::string& step, const fs::path& folder, const std::string& output,
             std::vector<std::string>& lines) {
  std::map<std::string, std::string> sums;
  for (const char* sub : {"data", "reports"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / sub)) {
      const fs::path relative = fs::path(sub) / entry.path().filename();
      sums[relative.string()] =
          fixture::Sha256Hex(WithoutToday(relative, suite_test::ReadBytes(entry.path())));
    }
  }
  for (const char* file : {"korvan.num", "korvanex.cfg"}) {
    sums[file] = fixture::Sha256Hex(WithoutToday(file, suite_test::ReadBytes(folder / file)));
  }
  sums["stdout"] =
      fixture::Sha256Hex(WithoutToday("stdout", suite_test::BytesOf(ElapsedAsMarker(output))));
  for (const auto& [name, sum] : sums) lines.push_back(step + " " + name + " " + sum);
}

std::vector<std::string> RecordedSums() {
  std::vector<std::string> lines;
  std::ifstream in(kSumsFile);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// First run (tally files created), a run that counts messages again into known records,
// a run with nothing new, and a run that starts a new period.
TEST(KorvanexSameOutputTest, RunsOnAGeneratedBoardGiveTheRecordedFiles) {
  const fs::path folder = suite_test::MakeScratchFolder("kvx-same-output");
  fixture::WriteBenchmarkBoard(folder, 4000, 20);
  struct Step {
    const char* Name;
    int Pointer;  // written to korvan.num before the run; -1 leaves it
    std::vector<std::string> Arguments;
  };
  const Step steps[] = {
      {"first", 2000, {"/r"}},
      {"again", 1000, {"/r"}},
      {"repeat", -1, {"/r"}},
      {"local", 1500, {"/l"}},
      {"new-period", 3000, {"/r", "/n"}},
  };
  std::vector<std::string> actual;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    if (step.Pointer >= 0)
      fixture::WriteScanPointer(folder / "korvan.num", static_cast<uint16_t>(step.Pointer));
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", step.Arguments, folder);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
    EXPECT_EQ(result.Errors, "");
    AddSums(step.Name, folder, result.Output, actual);
  }
  if (std::getenv("KORVANEX_RECORD_SUMS") != nullptr) {
    std::ofstream out(kSumsFile);
    out << "# step, file, SHA-256 with today's date as a marker (korvanex_same_output_test)\n";
    for (const std::string& line : actual) out << line << "\n";
    GTEST_SKIP() << "recorded " << kSumsFile;
  }
  const std::vector<std::string> recorded = RecordedSums();
  ASSERT_FALSE(recorded.empty()) << "no recorded sums in " << kSumsFile;
  EXPECT_EQ(actual, recorded);
  fs::remove_all(folder);
}

}  // namespace
