/*
 * Writes the board's tallies as one JSON document, handed on in pieces. JsonStream's constructor
 * starts the text with the head, each call of Area adds one area, and Finish adds the closed
 * periods and trends and closes the document. All of them append to the same buffer, which
 * PassPiece empties into the sink when it is large enough. The Append functions place braces and
 * commas themselves, while JsonWriter writes only keys and values. JsonDocument runs the whole
 * sequence into a string.
 */
#include "exporter/export/json_export.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "exporter/export/export_fields.h"
#include "exporter/export/export_output.h"
#include "exporter/export/identity.h"
#include "program_frame/program_identity.h"

namespace exporter {
namespace {

using Json = nlohmann::ordered_json;

// Writes members onto the end of the document, each value in the bytes the library's
// dump() gives it. A board of 200 areas of 1024 posters is written value by value rather
// than built as one tree first, which would hold every value twice and spend most of the
// time building and walking that tree.
class JsonWriter {
 public:
  // Keeps a reference, so the string must outlive the writer. Several writers may follow one
  // another on the same string, as they hold nothing else.
  explicit JsonWriter(std::string& out) : Out(out) {}
  // The key goes in without escaping, so it must be plain text with no quote or backslash. The
  // comma before a member is the caller's to write.
  void Key(std::string_view key) {
    Out += '"';
    Out += key;
    Out += "\":";
  }
  // A text that needs no escape (no quote, backslash or control character; the texts
  // here are valid UTF-8) is the same quoted as it stands; any other goes through dump().
  void Text(std::string_view key, std::string_view utf8) {
    Key(key);
    if (std::none_of(utf8.begin(), utf8.end(), NeedsEscape)) {
      Out += '"';
      Out += utf8;
      Out += '"';
    } else {
      // dump() throws on bytes that are not UTF-8, so code page texts go through Cp437 instead.
      Out += Json(std::string(utf8)).dump();
    }
  }
  // A text of the code page, as UTF-8 written straight into the document. Its glyphs are
  // never control characters, so a quote and a backslash are all that dump() escapes.
  void Cp437(std::string_view key, std::string_view cp437) {
    Key(key);
    Cp437Value(cp437);
  }
  void Cp437Value(std::string_view cp437) {
    Out += '"';
    // The last argument is two characters, the quote and the backslash. A name stored as Smith,
    // "Bob" gets a backslash before each of its two quotes.
    AppendUtf8FromCp437(Out, cp437, '\\', "\"\\");
    Out += '"';
  }
  void Number(std::string_view key, uint64_t value) {
    Key(key);
    Digits(value);
  }
  void Digits(uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion can't run out of room. to_chars
    // writes no terminator, which is why the end pointer bounds the append.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Out.append(digits, end);
  }
  // An ISO date the history gave, or null for an empty one.
  void IsoText(std::string_view key, std::string_view date) {
    if (date.empty()) {
      Key(key);
      Out += "null";
    } else {
      Text(key, date);
    }
  }
  void Date(std::string_view key, int32_t dayNumber) {
    // A day number that names no date, such as the 0 of an area without tallies, becomes null
    // rather than an empty text.
    std::optional<std::string> date = IsoDate(dayNumber);
    if (date) {
      Text(key, *date);
    } else {
      Key(key);
      Out += "null";
    }
  }
  std::string& Out;

 private:
  static bool NeedsEscape(char c) {
    // Without the cast a signed char would make every UTF-8 byte from 0x80 up negative, hence
    // below 0x20, and send each text with an umlaut through dump() for nothing.
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  }
};

// Quotes and backslashes stay bare here because the head is a tree whose dump() escapes them;
// escaping them here too would double the backslashes.
Json TextOf(const shared::Text25& field) { return Utf8FromCp437(field.Text()); }

Json DateOf(int32_t dayNumber) {
  std::optional<std::string> date = IsoDate(dayNumber);
  return date ? Json(*date) : Json(nullptr);
}

// The keys are part of the literals, since this runs once for each poster. 4 messages with 9 text
// blocks give 2.25 as blocksPerMessage and 573 as averageSize.
void AppendPoster(JsonWriter& writer, const shared::PosterRecord& poster) {
  writer.Out += "{\"name\":";
  writer.Cp437Value(poster.Name.View());
  writer.Out += ",\"address\":";
  writer.Cp437Value(poster.Address.View());
  writer.Out += ",\"messages\":";
  writer.Digits(poster.Posts);
  writer.Out += ",\"textBlocks\":";
  writer.Digits(poster.TextBlocks);
  writer.Out += ",\"blocksPerMessage\":";
  // For 0 messages the call returns false and appends nothing, so null completes the key already
  // written. averageSize still gets a number, because it counts such a poster as one message.
  if (!AppendBlocksPerMessageNumber(writer.Out, poster)) writer.Out += "null";
  writer.Out += ",\"averageSize\":";
  writer.Digits(AverageSize(poster));
  writer.Out += '}';
}

void AppendClosedPeriod(JsonWriter& writer, const history::ClosedPeriod& period) {
  writer.Out += '{';
  writer.Cp437("area", period.Area);
  writer.Out += ',';
  writer.Number("board", period.Board);
  writer.Out += ',';
  writer.IsoText("start", period.Start);
  writer.Out += ',';
  writer.IsoText("end", period.End);
  writer.Out += ',';
  // The cast would turn a negative count into a huge number, so the counts given here must be 0 or
  // more.
  writer.Number("messages", static_cast<uint64_t>(period.Messages));
  writer.Out += ',';
  writer.Number("posterCount", static_cast<uint64_t>(period.Posters));
  writer.Out += '}';
}

// A list of texts of the code page, as UTF-8.
void AppendNames(JsonWriter& writer, std::string_view key, const std::vector<std::string>& names) {
  writer.Key(key);
  writer.Out += '[';
  for (size_t k = 0; k < names.size(); ++k) {
    if (k != 0) writer.Out += ',';
    writer.Cp437Value(names[k]);
  }
  writer.Out += ']';
}

void AppendPeriodDays(JsonWriter& writer, std::string_view start, std::string_view end) {
  writer.IsoText("start", start);
  writer.Out += ',';
  writer.IsoText("end", end);
}

// Serves a single area and the whole board alike. Every key is written even when its list is
// empty, so a reader finds the same members in each trend.
void AppendTrend(JsonWriter& writer, const Trends& trend) {
  writer.Out += "{\"periods\":[";
  for (size_t k = 0; k < trend.Periods.size(); ++k) {
    const PeriodTotals& period = trend.Periods[k];
    writer.Out += k != 0 ? ",{" : "{";
    AppendPeriodDays(writer, period.Start, period.End);
    writer.Out += ',';
    writer.Number("messages", static_cast<uint64_t>(period.Messages));
    writer.Out += ',';
    writer.Number("posters", static_cast<uint64_t>(period.Posters));
    writer.Out += '}';
  }
  writer.Out += "],\"weeks\":[";
  for (size_t k = 0; k < trend.Weeks.size(); ++k) {
    writer.Out += k != 0 ? ",{" : "{";
    writer.IsoText("monday", trend.Weeks[k].Monday);
    writer.Out += ',';
    writer.Number("messages", static_cast<uint64_t>(trend.Weeks[k].Messages));
    writer.Out += '}';
  }
  writer.Out += "],";
  AppendNames(writer, "newPosters", trend.NewPosters);
  writer.Out += ',';
  AppendNames(writer, "returningPosters", trend.ReturningPosters);
  writer.Out += ',';
  AppendNames(writer, "quietPosters", trend.QuietPosters);
  writer.Out += ",\"tops\":[";
  for (size_t k = 0; k < trend.Tops.size(); ++k) {
    const PeriodTop& top = trend.Tops[k];
    writer.Out += k != 0 ? ",{" : "{";
    AppendPeriodDays(writer, top.Start, top.End);
    writer.Out += ",\"places\":[";
    for (size_t p = 0; p < top.Places.size(); ++p) {
      const TopPlace& place = top.Places[p];
      writer.Out += p != 0 ? ",{" : "{";
      writer.Number("place", static_cast<uint64_t>(place.Place));
      writer.Out += ',';
      writer.Cp437("name", place.Name);
      writer.Out += ',';
      writer.Number("messages", static_cast<uint64_t>(place.Messages));
      writer.Out += ',';
      writer.Key("previousPlace");
      // A previous place of 0 becomes null, so that it can't be read as a rank.
      writer.Out += place.PreviousPlace == 0 ? "null" : std::to_string(place.PreviousPlace);
      writer.Out += '}';
    }
    writer.Out += "]}";
  }
  writer.Out += "],\"heat\":[";
  // Rows and cells carry no keys, only their position, so zeros are written too; leaving one out
  // would shift all that follow.
  for (size_t day = 0; day < trend.Heat.size(); ++day) {
    writer.Out += day != 0 ? ",[" : "[";
    for (size_t hour = 0; hour < trend.Heat[day].size(); ++hour) {
      if (hour != 0) writer.Out += ',';
      writer.Out += std::to_string(trend.Heat[day][hour]);
    }
    writer.Out += ']';
  }
  writer.Out += "],";
  writer.Number("unplaced", static_cast<uint64_t>(trend.Unplaced));
  writer.Out += '}';
}

void AppendBoardTrends(JsonWriter& writer, const BoardTrends& trends) {
  writer.Out += "{\"board\":";
  AppendTrend(writer, trends.Board);
  writer.Out += ',';
  AppendNames(writer, "quietAreas", trends.QuietAreas);
  writer.Out += ",\"topPosters\":[";
  for (size_t k = 0; k < trends.TopPosters.size(); ++k) {
    const BoardPoster& poster = trends.TopPosters[k];
    writer.Out += k != 0 ? ",{" : "{";
    writer.Cp437("name", poster.Name);
    writer.Out += ',';
    writer.Number("messages", static_cast<uint64_t>(poster.Messages));
    writer.Out += ',';
    AppendNames(writer, "areas", poster.Areas);
    writer.Out += '}';
  }
  writer.Out += "]}";
}

// A closed period of the board with its areas' figures; their posters are in the CSV of
// --csv-periods.
void AppendClosedBoard(JsonWriter& writer, const ClosedBoard& closed) {
  writer.Out += '{';
  AppendPeriodDays(writer, closed.Start, closed.End);
  writer.Out += ",\"areas\":[";
  for (size_t k = 0; k < closed.Areas.size(); ++k) {
    const ClosedAreaTallies& area = closed.Areas[k];
    // Added up from the posters in 64 bits: each count has only 16, and two posters of 40,000
    // messages already pass that limit.
    uint64_t messages = 0;
    for (const shared::PosterRecord& poster : area.Posters) messages += poster.Posts;
    writer.Out += k != 0 ? ",{" : "{";
    writer.Cp437("name", area.Name);
    writer.Out += ',';
    writer.Cp437("title", area.Title);
    writer.Out += ',';
    writer.Number("messages", messages);
    writer.Out += ',';
    writer.Number("posterCount", area.Posters.size());
    writer.Out += ",\"private\":";
    writer.Out += area.Private ? "true" : "false";
    writer.Out += '}';
  }
  writer.Out += "]}";
}

void AppendArea(JsonWriter& writer, const AreaTallies& area, bool history) {
  writer.Out += '{';
  writer.Number("board", area.BoardNumber);
  writer.Out += ',';
  writer.Cp437("name", area.Name);
  writer.Out += ',';
  writer.Cp437("title", area.Title);
  writer.Out += ',';
  writer.Date("periodStart", area.PeriodStart);
  writer.Out += ',';
  writer.Number("messages", area.MessageTotal);
  writer.Out += ',';
  writer.Number("posterCount", area.Posters.size());
  writer.Out += ",\"days\":[";
  for (size_t k = 0; k < area.Days.size(); ++k) {
    if (k != 0) writer.Out += ',';
    writer.Out += '{';
    // Messages whose date was unknown have an empty day, which comes out as null.
    writer.IsoText("day", area.Days[k].Day);
    writer.Out += ',';
    writer.Number("messages", static_cast<uint64_t>(area.Days[k].Messages));
    writer.Out += '}';
  }
  writer.Out += "],\"posters\":[";
  for (size_t k = 0; k < area.Posters.size(); ++k) {
    if (k != 0) writer.Out += ',';
    AppendPoster(writer, area.Posters[k]);
  }
  writer.Out += "],\"private\":";
  writer.Out += area.Private ? "true" : "false";
  writer.Out += ",\"trend\":";
  // A private area still lists its posters and carries its flag; only the trend is held back.
  // Without a history the trend is null for every area.
  if (history && !area.Private)
    AppendTrend(writer, area.Trend);
  else
    writer.Out += "null";
  writer.Out += '}';
}

}  // namespace

JsonStream::JsonStream(const BoardTallies& board, Sink write)
    : Board(board), Write(std::move(write)) {
  const shared::ConfigRecord& config = board.Config;
  uint64_t messages = 0;
  // MessageTotal and People have to be set before the stream is made, because the head is written
  // first and can't be corrected once areas follow it.
  for (const AreaTallies& area : board.Areas) messages += area.MessageTotal;
  // The document's head is small and is built as a whole; the areas follow it in place.
  Json head{{"program", kKorvastatProgram.Command},
            {"version", shared::kSuiteVersion},
            {"schemaVersion", kJsonSchemaVersion},
            {"generated", board.GeneratedAt},
            {"board",
             {{"name", TextOf(config.BoardName)},
              {"operator", TextOf(config.OperatorName)},
              {"netAddress", TextOf(config.NetAddress)},
              {"city", TextOf(config.CityAndState)}}},
            {"period",
             {{"start", DateOf(config.ReportStart)},
              {"end", DateOf(board.Today)},
              {"today", DateOf(board.Today)}}},
            {"messages", messages},
            {"people", board.People},
            {"history", board.HistoryKept}};
  // The ordered variant of the library's type keeps the members in the order listed above; the
  // default one would sort them by key.
  Out = head.dump();
  Out.pop_back();  // the closing brace: the areas come before it
  // A head ending in "history":true} now ends in "history":true,"areas":[ and waits for the first
  // area.
  Out += ",\"areas\":[";
}

void JsonStream::Area(const AreaTallies& area) {
  // The comma depends on a count kept across calls, not on the buffer, which may just have been
  // emptied.
  if (Areas++ != 0) Out += ',';
  JsonWriter writer(Out);
  AppendArea(writer, area, Board.HistoryKept);
  // Passing on after each area keeps the buffer to about one piece plus one area, however large
  // the board is.
  PassPiece(Out, Write, false);
}

// Call it once, after the last Area: it closes the list of areas, and anything added later would
// land behind the end of the document.
void JsonStream::Finish() {
  // Stays valid while PassPiece empties the buffer below, since clearing leaves the same string
  // object in place.
  JsonWriter writer(Out);
  Out += "],\"closedPeriods\":[";
  for (size_t k = 0; k < Board.ClosedPeriods.size(); ++k) {
    if (k != 0) Out += ',';
    AppendClosedPeriod(writer, Board.ClosedPeriods[k]);
    PassPiece(Out, Write, false);
  }
  Out += "],\"trends\":";
  // The key is written either way, so null tells a board without a history from one whose trends
  // are empty.
  if (Board.HistoryKept)
    AppendBoardTrends(writer, Board.Trend);
  else
    Out += "null";
  Out += ",\"closedBoards\":[";
  for (size_t k = 0; k < Board.ClosedBoards.size(); ++k) {
    if (k != 0) Out += ',';
    AppendClosedBoard(writer, Board.ClosedBoards[k]);
    PassPiece(Out, Write, false);
  }
  Out += "]}\n";
  // Passes on whatever is left; without this a document smaller than one piece would never reach
  // the sink.
  PassPiece(Out, Write, true);
}

std::string JsonDocument(const BoardTallies& board) {
  std::string document;
  // The sink appends to the local string by reference, and the string is complete only after
  // Finish has passed on the last piece.
  JsonStream stream(board, [&](std::string_view piece) { document += piece; });
  for (const AreaTallies& area : board.Areas) stream.Area(area);
  stream.Finish();
  return document;
}

}  // namespace exporter
