// Small boards built in code for korvastat's unit tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exporter/export/export_state.h"

namespace exporter::test_support {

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
