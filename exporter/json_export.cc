#include "exporter/json_export.h"

#include <nlohmann/json.hpp>

#include "exporter/command_line.h"
#include "exporter/export_fields.h"

namespace exporter {
namespace {

using Json = nlohmann::ordered_json;

Json TextOf(const shared::Text25& field) { return Utf8FromCp437(field.Text()); }

Json DateOf(int32_t dayNumber) {
  std::optional<std::string> date = IsoDate(dayNumber);
  return date ? Json(*date) : Json(nullptr);
}

// Filled member by member: an initializer list would copy every value once more, which
// shows on a board of 200 areas of 1024 posters.
Json PosterObject(const reporter::PosterRecord& poster) {
  std::optional<double> blocksPerMessage = BlocksPerMessage(poster);
  Json object = Json::object();
  object["name"] = Utf8FromCp437(poster.Name.Text());
  object["address"] = Utf8FromCp437(poster.Address.Text());
  object["messages"] = poster.Posts;
  object["textBlocks"] = poster.TextBlocks;
  object["blocksPerMessage"] = blocksPerMessage ? Json(*blocksPerMessage) : Json(nullptr);
  object["averageSize"] = AverageSize(poster);
  return object;
}

Json AreaObject(const AreaTallies& area) {
  Json posters = Json::array();
  posters.get_ref<Json::array_t&>().reserve(area.Posters.size());
  for (const reporter::PosterRecord& poster : area.Posters) posters.push_back(PosterObject(poster));
  return Json{{"board", area.BoardNumber},
              {"name", Utf8FromCp437(area.Name)},
              {"periodStart", DateOf(area.PeriodStart)},
              {"messages", area.MessageTotal},
              {"posterCount", area.Posters.size()},
              {"posters", std::move(posters)}};
}

}  // namespace

std::string JsonDocument(const BoardTallies& board) {
  const shared::ConfigRecord& config = board.Config;
  Json areas = Json::array();
  uint64_t messages = 0;
  for (const AreaTallies& area : board.Areas) {
    areas.push_back(AreaObject(area));
    messages += area.MessageTotal;
  }
  Json document{{"program", "korvastat"},
                {"version", kProgramVersion},
                {"board",
                 {{"name", TextOf(config.BoardName)},
                  {"operator", TextOf(config.OperatorName)},
                  {"netAddress", TextOf(config.NetAddress)},
                  {"city", TextOf(config.CityAndState)}}},
                {"period", {{"start", DateOf(config.ReportStart)}, {"today", DateOf(board.Today)}}},
                {"messages", messages},
                {"areas", std::move(areas)}};
  return document.dump() + "\n";
}

}  // namespace exporter
