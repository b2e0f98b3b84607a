#include "exporter/packet/packet_text.h"

#include <gtest/gtest.h>

#include <string>

namespace exporter {
namespace {

TEST(PacketTextTest, EveryByteThatCouldEndOrStartALineBecomesAnUnderscore) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string clean = PacketText(all);
  ASSERT_EQ(clean.size(), 256u);
  for (int byte = 0; byte < 256; ++byte) {
    const bool replaced = byte < 0x20 || byte == 0x8D;
    EXPECT_EQ(clean[static_cast<size_t>(byte)], replaced ? '_' : static_cast<char>(byte)) << byte;
  }
  EXPECT_EQ(PacketText("x\r\n\x01MSGID: 1:1/1 1"), "x___MSGID: 1:1/1 1");
}

TEST(PacketTextTest, TheBoardsTextsAreCleanedInPlace) {
  BoardTallies board;
  board.Config.OperatorName.Assign("Op\r\nSEEN-BY: 1/1");
  board.Config.BoardName.Assign("B\x8D * Origin: x");
  board.Config.NetAddress.Assign("2:280/100\x1B");
  board.Config.CityAndState.Assign("City\x07");
  AreaTallies area;
  area.Name = "General";
  area.Title = "Gen\teral";
  shared::PosterRecord poster;
  poster.Name.Assign(std::string("A\0B\r\n--- x", 10));
  poster.Address.Assign("\x01PATH: 1/1");
  poster.Posts = 3;
  area.Records.push_back(poster);
  board.Areas.push_back(area);
  CleanBoardTexts(board);
  EXPECT_EQ(board.Config.OperatorName.Text(), "Op__SEEN-BY: 1/1");
  EXPECT_EQ(board.Config.BoardName.Text(), "B_ * Origin: x");
  EXPECT_EQ(board.Config.NetAddress.Text(), "2:280/100_");
  EXPECT_EQ(board.Config.CityAndState.Text(), "City_");
  EXPECT_EQ(board.Areas[0].Name, "General");
  EXPECT_EQ(board.Areas[0].Title, "Gen_eral");
  EXPECT_EQ(board.Areas[0].Records[0].Name.Text(), "A_B__--- x");
  EXPECT_EQ(board.Areas[0].Records[0].Address.Text(), "_PATH: 1/1");
  EXPECT_EQ(board.Areas[0].Records[0].Posts, 3);
}

}  // namespace
}  // namespace exporter
