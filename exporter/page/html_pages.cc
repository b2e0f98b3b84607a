#include "exporter/page/html_pages.h"

#include <span>
#include <utility>
#include <vector>

#include "exporter/export/export_fields.h"
#include "exporter/export/export_output.h"
#include "platform/files/dos_files.h"
#include "platform/files/file_presence.h"
#include "platform/files/replacements.h"
#include "platform/names/dos_names.h"
#include "platform/run/run_lock.h"

namespace exporter {
namespace {

bool EndsWithCaseBlind(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t k = 0; k < end.size(); ++k) {
    const char c = text[text.size() - end.size() + k];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != end[k]) return false;
  }
  return true;
}

// The part of a DOS name after its last "\" or "/".
std::string_view LastPart(std::string_view name) {
  const size_t separator = name.find_last_of("\\/");
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::string UrlPart(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

// The index's name without its .html or .htm, and that ending (".html" where it has none).
std::pair<std::string_view, std::string_view> StemAndExtension(std::string_view indexName) {
  const std::string_view last = LastPart(indexName);
  for (std::string_view known : {".html", ".htm"}) {
    if (last.size() > known.size() && EndsWithCaseBlind(last, known)) {
      return {indexName.substr(0, indexName.size() - known.size()),
              indexName.substr(indexName.size() - known.size())};
    }
  }
  return {indexName, ".html"};
}

std::string StemOf(std::string_view indexName) {
  return std::string(StemAndExtension(indexName).first);
}

// The page of the `number`-th published area (from 1) beside the index.
std::string AreaPageName(std::string_view indexName, size_t number) {
  const auto [stem, extension] = StemAndExtension(indexName);
  return std::string(stem) + "-area-" + std::to_string(number) + std::string(extension);
}

// Area pages numbered above `areaCount` are an earlier run's, when it published more
// areas (one since made private, or gone from the list): once the new pages are in place
// they go, so that no page of a private area stays on the site. A closed period's pages
// have names of their own and stay.
void RemoveAreaPagesAfter(std::string_view indexName, size_t areaCount) {
  size_t number = areaCount + 1;
  while (dos::Erase(AreaPageName(indexName, number))) ++number;
  if (number > areaCount + 1) dos::FlushFolderOf(AreaPageName(indexName, areaCount + 1));
}

// Is the page `dosName` there, read-only or not, holding `text`? A page's presence is
// its name's: the read-only attribute that the sysop may give a closed period's pages
// does not make them missing.
bool PageHolds(std::string_view dosName, std::string_view text) {
  if (!dos::ResolveDosName(dosName).Exists) return false;
  dos::File page = dos::OpenReadOnly(dosName);
  const std::vector<uint8_t> bytes = dos::ReadWholeFile(page);
  dos::Close(page);
  const std::string_view held(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return held.find(text) != std::string_view::npos;
}

}  // namespace

std::string ClosedIndexName(std::string_view indexName, size_t number) {
  const auto [stem, extension] = StemAndExtension(indexName);
  return std::string(stem) + "-period-" + std::to_string(number) + std::string(extension);
}

BoardTallies ClosedBoardTallies(const BoardTallies& board, const ClosedBoard& period) {
  BoardTallies closed;
  closed.Config = board.Config;
  closed.Config.ReportStart = DayOfIso(period.Start);
  closed.Today = DayOfIso(period.End);
  closed.GeneratedAt = board.GeneratedAt;
  closed.GeneratedZone = board.GeneratedZone;
  for (const ClosedAreaTallies& tallies : period.Areas) {
    AreaTallies area;
    area.Name = tallies.Name;
    area.Title = tallies.Title;
    for (const AreaTallies& now : board.Areas)
      if (now.Name == tallies.Name) area.BoardNumber = now.BoardNumber;
    area.PeriodStart = closed.Config.ReportStart;
    area.HasTallyFile = true;
    for (const shared::PosterRecord& poster : tallies.Posters) area.MessageTotal += poster.Posts;
    area.Posters = tallies.Posters;
    closed.Areas.push_back(std::move(area));
  }
  return closed;
}

SiteFiles SiteFileNames(std::string_view indexName, size_t areaCount) {
  SiteFiles files;
  files.Index = std::string(indexName);
  for (size_t k = 1; k <= areaCount; ++k) files.Areas.push_back(AreaPageName(indexName, k));
  return files;
}

SiteLinks LinksOf(const SiteFiles& files) {
  SiteLinks links;
  links.Index = UrlPart(LastPart(files.Index));
  for (const std::string& area : files.Areas) links.Areas.push_back(UrlPart(LastPart(area)));
  return links;
}

void WriteHtmlPages(std::string_view indexName, const BoardTallies& board) {
  // What earlier runs that were killed left half-written beside the pages goes first.
  const size_t separator = indexName.find_last_of("/\\");
  dos::RemoveTemporariesOfEndedRuns(separator == std::string_view::npos ? "."
                                    : separator == 0                    ? indexName.substr(0, 1)
                                                     : indexName.substr(0, separator));
  const SiteFiles files = SiteFileNames(indexName, board.Areas.size());
  SiteLinks links = LinksOf(files);
  // The board's JSON and CSV are linked when the operator writes them beside the index.
  const std::string stem = StemOf(indexName);
  if (dos::FileIsPresent(stem + ".json")) links.Json = UrlPart(LastPart(stem + ".json"));
  if (dos::FileIsPresent(stem + ".csv")) links.Csv = UrlPart(LastPart(stem + ".csv"));
  // The index's replacement is begun first, so that an index that can't be created
  // (read-only, no such folder) stops the run before any area page is written. It is
  // closed last, so that it goes in place after every area page it links to.
  dos::File index = dos::Create(files.Index);
  // A closed period's pages are written once, at the first run after its /n: what they
  // show is the period as it ended. They are written again only when the areas they list
  // change, such as an area made private since, whose pages then go.
  // A period with no area left to publish has no pages: those an earlier run wrote go.
  std::vector<std::pair<std::string, size_t>> rewritten;
  std::vector<std::string> withdrawn;
  for (size_t k = board.ClosedBoards.size(); k-- > 0;) {
    const ClosedBoard& period = board.ClosedBoards[k];
    const std::string closedIndex = ClosedIndexName(indexName, k + 1);
    if (period.Areas.empty()) {
      withdrawn.push_back(closedIndex);
      continue;
    }
    links.Closed.push_back({period.Start + " to " + period.End, UrlPart(LastPart(closedIndex))});
    const BoardTallies closed = ClosedBoardTallies(board, period);
    const SiteFiles closedFiles = SiteFileNames(closedIndex, closed.Areas.size());
    SiteLinks closedLinks = LinksOf(closedFiles);
    closedLinks.Current = links.Index;
    if (PageHolds(closedIndex, AreaListHtml(closed, closedLinks))) continue;
    for (size_t a = 0; a < closed.Areas.size(); ++a)
      WritePageFile(closedFiles.Areas[a], AreaPage(closed, a, closedLinks));
    WritePageFile(closedIndex, IndexPage(closed, closedLinks));
    rewritten.emplace_back(closedIndex, closed.Areas.size());
  }
  for (size_t k = 0; k < board.Areas.size(); ++k)
    WritePageFile(files.Areas[k], AreaPage(board, k, links));
  const std::string html = IndexPage(board, links);
  dos::Write(index,
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(html.data()), html.size()));
  dos::CloseDeferred(index);
  PlacePageFiles();
  RemoveAreaPagesAfter(indexName, board.Areas.size());
  for (const auto& [closedIndex, areaCount] : rewritten)
    RemoveAreaPagesAfter(closedIndex, areaCount);
  for (const std::string& closedIndex : withdrawn) {
    RemoveAreaPagesAfter(closedIndex, 0);
    if (dos::Erase(closedIndex)) dos::FlushFolderOf(closedIndex);
  }
}

}  // namespace exporter
