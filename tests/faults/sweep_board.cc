// The sweep board, made from a fixed-seed generator so that it is the same every time.
#include "tests/faults/sweep_board.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/faults/board_state.h"
#include "tests/faults/shim_run.h"
#include "tests/fixture_writer/fixture_writer.h"

namespace faults {
namespace {

// The generator of the board's choices (a 32-bit linear congruential generator).
struct Dice {
  uint32_t State = 19930101;
  int Next(int limit) {
    State = State * 1664525u + 1013904223u;
    return static_cast<int>((State >> 8) % static_cast<uint32_t>(limit));
  }
};

// A message by one of the authors; one in eight carries no origin line, so that its
// author's address is looked for again in a later message.
fixture::Message SweepMessage(Dice& dice, const SweepBoardShape& shape) {
  const int author = dice.Next(shape.Authors);
  fixture::Message message;
  message.Board = static_cast<uint8_t>(1 + dice.Next(shape.Areas));
  message.From = (author % 5 == 0 ? "POSTER " : "Poster ") + std::to_string(author);
  message.OriginNet = static_cast<uint16_t>(200 + author % 50);
  message.OriginNode = static_cast<uint16_t>(1 + author);
  message.Body = "Hello All,\r";
  for (int line = dice.Next(12); line >= 0; --line)
    message.Body += "A line of some length about nothing in particular.\r";
  if (dice.Next(8) != 0) {
    message.OriginLine = " * Origin: Sweep Node " + std::to_string(author) +
                         " (2:" + std::to_string(message.OriginNet) + "/" +
                         std::to_string(message.OriginNode) + ")";
  }
  return message;
}

std::vector<fixture::AreaLine> SweepAreas(int count) {
  std::vector<fixture::AreaLine> areas;
  for (int area = 1; area <= count; ++area) {
    // Names that differ in their first 8 letters, so that every area has its own files.
    areas.push_back(
        {area, "Echo" + std::string(area < 10 ? "0" : "") + std::to_string(area) + " Sweep"});
  }
  return areas;
}

}  // namespace

void WriteSweepBoard(const std::filesystem::path& folder, const SweepBoardShape& shape) {
  Dice dice;
  fixture::Board earlier;
  for (int i = 0; i < shape.EarlierMessages; ++i)
    earlier.Messages.push_back(SweepMessage(dice, shape));
  std::filesystem::create_directories(folder);
  const shared::ConfigRecord config = fixture::TestConfig("Sweep Board", "2:280/100", 740000);
  fixture::WriteTestFolder(folder, config, earlier, SweepAreas(shape.Areas));
  const ShimRun run = RunUnderShim("korvanex", {"/r"}, folder, {}, ShimClockOfDay(kEarlierRunDay));
  if (run.Result.ExitCode != 0) {
    std::fprintf(stderr, "sweep board: the earlier run failed:\n%s\n", run.Result.Output.c_str());
    std::abort();
  }
  fixture::Board now = earlier;
  for (int i = shape.EarlierMessages; i < shape.Messages; ++i)
    now.Messages.push_back(SweepMessage(dice, shape));
  fixture::WriteMessageBase(folder / "msgbase", now);
  // One more area, new to this board: its tally file is created by the next run.
  fixture::WriteAreaList(folder / "lists" / "AREAS.BBS", SweepAreas(shape.Areas + 1));
}

void CopyWithoutHistory(const std::filesystem::path& board, const std::filesystem::path& folder) {
  CopyBoard(board, folder);
  std::filesystem::remove(folder / "korvan.db");
}

std::string RunLabel(const std::filesystem::path& board, const std::vector<std::string>& switches) {
  std::string text;
  for (const std::string& s : switches) text += (text.empty() ? "" : " ") + s;
  return std::filesystem::exists(board / "korvan.db") ? text : text + " new-db";
}

std::vector<SweptRun> SweptRuns(const std::filesystem::path& board,
                                const std::filesystem::path& scratch) {
  const std::filesystem::path first = scratch / "board-without-history";
  CopyWithoutHistory(board, first);
  return {{board, {"/r"}}, {board, {"/r", "/n"}}, {first, {"/r"}}};
}

}  // namespace faults
