// Small boards built in code for korvastat's unit tests.
#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/export/export_state.h"

namespace exporter::test_support {

// The cells of each body row of the table with that id in a page, as the page writes
// them (markup inside a cell kept); no rows when there is no such table.
inline std::vector<std::vector<std::string>> TableRows(const std::string& html,
                                                       const std::string& id) {
  const size_t start = html.find("id=\"" + id + "\"");
  if (start == std::string::npos) return {};
  const size_t body = html.find("<tbody>", start), end = html.find("</tbody>", start);
  if (body == std::string::npos || end == std::string::npos) return {};
  const std::string rows = html.substr(body, end - body);
  std::vector<std::vector<std::string>> result;
  const std::regex row("<tr[^>]*>(.*?)</tr>"), cell("<t[dh][^>]*>(.*?)</t[dh]>");
  for (auto r = std::sregex_iterator(rows.begin(), rows.end(), row); r != std::sregex_iterator();
       ++r) {
    const std::string cells = (*r)[1];
    std::vector<std::string> texts;
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell);
         c != std::sregex_iterator(); ++c)
      texts.push_back((*c)[1]);
    result.push_back(texts);
  }
  return result;
}

// How often `piece` stands in `text`, overlapping ones counted.
inline size_t Occurrences(const std::string& text, std::string_view piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

inline shared::PosterRecord Poster(std::string_view name, std::string_view address, uint16_t posts,
                                   uint16_t blocks) {
  shared::PosterRecord poster;
  poster.Name.Assign(name);
  poster.Address.Assign(address);
  poster.Posts = posts;
  poster.TextBlocks = blocks;
  return poster;
}

inline AreaTallies Area(std::string_view name, uint16_t board,
                        std::vector<shared::PosterRecord> posters) {
  AreaTallies area;
  area.Name = std::string(name);
  area.Title = std::string(name);
  area.BoardNumber = board;
  area.PeriodStart = 740394;
  area.HasTallyFile = true;
  for (const shared::PosterRecord& poster : posters) area.MessageTotal += poster.Posts;
  area.Posters = std::move(posters);
  return area;
}

inline BoardTallies Board(std::vector<AreaTallies> areas) {
  BoardTallies board;
  board.Config.BoardName.Assign("Harbour <City> BBS");
  board.Config.OperatorName.Assign("Pieter Bakker");
  board.Config.NetAddress.Assign("2:280/100");
  board.Config.CityAndState.Assign("Harbour City, ZH");
  board.Config.ReportStart = 740394;
  board.Today = 740413;
  board.GeneratedAt = "2026-12-20T03:15:02+01:00";
  board.GeneratedZone = "CET";
  board.Areas = std::move(areas);
  return board;
}

// Authors whose names try to become markup, break a CSV row or hide control bytes.
inline BoardTallies HostileBoard() {
  return Board({
      Area("Hostile", 3,
           {Poster("<script>alert(1)</script>", "2:280/1", 9, 20),
            Poster("<img src=x onerror=alert(2)>", "\"><b>", 7, 7),
            Poster("Smith, \"Bob\"", "2:280/2", 5, 10),
            Poster("Bell\x07"
                   "Esc\x1B[31mCR\rLF\n",
                   "\x01", 3, 3),
            Poster("O'Brien & Sons", "", 1, 1)}),
      Area("Empty", 4, {}),
  });
}

}  // namespace exporter::test_support
