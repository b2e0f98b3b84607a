// korvastat's run state: what the command line asks for, and the board's tallies as
// the tally files hold them, read once and then written out in one of three forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exporter/export/poster_names.h"
#include "exporter/export/trends.h"
#include "history/history_reader.h"
#include "shared/config_record.h"
#include "shared/poster_record.h"

namespace exporter {

enum class ExportFormat { Json, Csv, CsvPeriods, Html, Packet };

struct ExportOptions {
  ExportFormat Format = ExportFormat::Json;
  std::string HtmlFile;  // --html: the page's file name (a DOS name, as the suite takes names)
  // --packet: the folder the packet goes into, and the options that only it takes, as
  // given (the addresses checked already; --from empty for the configuration's address).
  std::string PacketFolder;
  std::string TagsFile = "korvastat.tags";
  bool TagsFileNamed = false;  // --tags given: the file must be there
  bool Again = false;          // --again: post even tallies that were posted already
  std::string Uplink;
  std::string From;
  std::string Password;
  std::string SummaryTag;
  std::string TrendsTag;  // --trends: the echo the board's trends are posted into
};

// One area of the area list with its tallies. Names are code page 437 bytes as stored.
struct AreaTallies {
  std::string Name;  // 1 to 15 letters and digits
  // The board's name in MESSAGES.RA where the file is there and names the board, else the
  // area list's text for the area (ShownListTitle), else Name.
  std::string Title;
  uint16_t BoardNumber = 0;
  // korvastat.names leaves the area out of the page and the packet (not JSON and CSV).
  bool Private = false;
  // Day number of the tally file's start; 0 (no date) when the area has no tallies yet.
  int32_t PeriodStart = 0;
  bool HasTallyFile = false;
  uint32_t MessageTotal = 0;  // the posters' messages added up, never wrapped
  // The people of the tally file as korvastat shows them (korvastat.names and letter case
  // applied, robots left out), most messages first, equal ones by name, then address.
  std::vector<shared::PosterRecord> Posters;
  // The tally file's records as they are, in the order of the area report: what the
  // packet's report lists (in korvastat's order) and what korvastat.last's checksum of
  // the posted tallies is taken over.
  std::vector<shared::PosterRecord> Records;
  // The current period's messages per day, as the history has them (empty without one);
  // an empty day is the messages whose header's date was unknown.
  std::vector<history::DayCount> Days;
  Trends Trend;  // the area over time; empty without a history
};

struct BoardTallies {
  shared::ConfigRecord Config;
  int32_t Today = 0;               // day number
  std::string GeneratedAt;         // RFC 3339 local time with its offset
  std::string GeneratedZone;       // the zone's abbreviation at that time ("CET"), or empty
  std::vector<AreaTallies> Areas;  // in the order of the area list
  // False where the areas' tally files were checked but their records left unread until
  // they are written (JSON and CSV of a board without a history, area by area); the
  // areas then hold no posters, and People, MessageTotal and Private are not yet set.
  bool TalliesHeld = true;
  // The people among the posters of the areas that are not private: a person who writes
  // in several areas counts once (korvastat.names and letter case merge spellings,
  // robots are not among them).
  int64_t People = 0;
  bool HistoryKept = false;  // korvan.db was there
  std::vector<history::ClosedPeriod> ClosedPeriods;
  BoardTrends Trend;                      // the whole board over time; empty without a history
  std::vector<ClosedBoard> ClosedBoards;  // oldest first
};

struct ExportState {
  ExportOptions Options;
  BoardTallies Board;
  NameRules Rules;  // korvastat.names
};

}  // namespace exporter
