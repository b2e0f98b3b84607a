// Expected report texts for the end-to-end tests, built from the report layouts alone
// (nothing of the program's own report code is used), and small file helpers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shared/calendar.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"

namespace expected {

inline std::string Centre(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  const size_t before = (width - text.size()) / 2;
  return std::string(before, ' ') + std::string(text) +
         std::string(width - text.size() - before, ' ');
}

inline std::string Right(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

inline std::string Left(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(text) + std::string(width - text.size(), ' ');
}

inline std::string Number(uint32_t value, size_t width) {
  return Right(std::to_string(value), width);
}

inline std::string Today() { return shared::DateText(shared::TodayDayNumber()); }

// One poster line as the area report lists it, most active first.
struct PosterLine {
  uint16_t Posts;
  std::string Name;
  uint16_t TextBlocks;
  std::string Address;
};

inline std::string AreaReport(std::string_view areaName, std::string_view boardAndAddress,
                              int32_t periodStart, const std::vector<PosterLine>& posters) {
  const std::string stars(69, '*');
  std::string text = stars + "\r\n";
  text += "*" + Centre("Quillmar Poster Record for Area: " + std::string(areaName), 67) + "*\r\n";
  text += "*" + Centre("Messages received by " + std::string(boardAndAddress), 67) + "*\r\n";
  text += "*" + Centre(shared::DateText(periodStart) + " - " + Today(), 67) + "*\r\n";
  text += stars + "\r\n";
  text += "     Posts                Name           Average Size      Address\r\n";
  text += std::string(69, '~') + "\r\n";
  uint32_t total = 0;
  for (const PosterLine& p : posters) {
    const uint32_t average = uint32_t{p.TextBlocks} * 255 / p.Posts;
    text += Number(p.Posts, 8) + " " + Right(p.Name, 25) + std::string(8, ' ') +
            Number(average, 6) + std::string(9, ' ') + p.Address + "\r\n";
    total += p.Posts;
  }
  text += "\r\n";
  text += "     Total = " + std::to_string(total) + "   by " + std::to_string(posters.size()) +
          " authors.\r\n";
  return text;
}

struct SummaryLine {
  std::string Name;
  uint16_t Messages;
  uint16_t Posters;
};

inline std::string Summary(std::string_view boardAndAddress, int32_t periodStart,
                           const std::vector<SummaryLine>& areas, uint16_t total) {
  const std::string stars(80, '*');
  std::string text = stars + "\r\n";
  text += "*" + Centre("Quillmar's Little Hudson Messagebase Statistics Summary", 78) + "*\r\n";
  text += "*" + Centre("Received by: " + std::string(boardAndAddress), 78) + "*\r\n";
  text += "*" + Centre("From: " + shared::DateText(periodStart) + " to " + Today(), 78) + "*\r\n";
  text += std::string(80, '~') + "\r\n\r\n";
  for (const SummaryLine& a : areas) {
    text += Left(a.Name, 15) + "  ------  " + Number(a.Messages, 8) + " Messages by " +
            Number(a.Posters, 5) + " authors.\r\n";
  }
  text += std::string(26, ' ') + std::string(14, '-') + "\r\n";
  text += std::string(28, ' ') + Number(total, 5) + " Total.\r\n";
  text += stars + "\r\n";
  return text;
}

inline std::string FileText(const std::filesystem::path& file) {
  const std::vector<uint8_t> bytes = suite_test::ReadBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

// Every file below `folder` (relative name -> content), for before/after comparisons.
inline std::vector<std::pair<std::string, std::string>> Snapshot(
    const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // The run lock's file stays once made and holds only the last holder's pid.
    if (!entry.is_regular_file() || entry.path().filename() == "korvan.lck") continue;
    files.emplace_back(std::filesystem::relative(entry.path(), folder).string(),
                       FileText(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace expected
