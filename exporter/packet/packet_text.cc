#include "exporter/packet/packet_text.h"

namespace exporter {
namespace {

constexpr unsigned char kSoftCr = 0x8D;

bool IsLineBreaking(unsigned char byte) { return byte < 0x20 || byte == kSoftCr; }

template <size_t N>
void Clean(shared::PascalString<N>& field) {
  field.Assign(PacketText(field.Text()));
}

}  // namespace

std::string PacketText(std::string_view text) {
  std::string clean(text);
  for (char& c : clean)
    if (IsLineBreaking(static_cast<unsigned char>(c))) c = '_';
  return clean;
}

void CleanBoardTexts(BoardTallies& board) {
  shared::ConfigRecord& config = board.Config;
  Clean(config.OperatorName);
  Clean(config.BoardName);
  Clean(config.NetAddress);
  Clean(config.CityAndState);
  for (AreaTallies& area : board.Areas) {
    area.Name = PacketText(area.Name);
    area.Title = PacketText(area.Title);
    for (shared::PosterRecord& poster : area.Records) {
      Clean(poster.Name);
      Clean(poster.Address);
    }
  }
}

}  // namespace exporter
