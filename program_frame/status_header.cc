#include "program_frame/status_header.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "platform/host/free_memory.h"

namespace frame {
namespace {

constexpr uint8_t kBright = 0x2F;  // bright white on green
constexpr uint8_t kShadow = 0x20;  // black on green
constexpr char kShade = static_cast<char>(0xB1);
constexpr int kMemoryBoxColumn = 54;

}  // namespace

std::string IntToText(int32_t value) { return std::to_string(value); }

void DrawStatusHeader() { DrawStatusHeader(dos::FreeMemoryBytes()); }

void DrawStatusHeader(int64_t freeBytes) {
  const std::string shades(2, kShade);
  // The picture, with its shadow two columns to the right and one row down.
  con::PutMarkedText(1, 1, kShadow, kBright, "    0     ");
  con::PutMarkedText(1, 2, kShadow, kBright, "///{|}\\\\\\ ~" + shades + "~");
  con::PutMarkedText(1, 3, kShadow, kBright, "   /|\\    ~" + shades + "~");
  con::PutTextAt(3, 4, kShadow, std::string(10, kShade));
  // The memory box. A figure of more than six digits keeps every digit: the box loses
  // its closing blank and then starts further left, so that it always ends by column 80.
  int32_t figure = freeBytes > INT32_MAX   ? INT32_MAX
                   : freeBytes < INT32_MIN ? INT32_MIN
                                           : static_cast<int32_t>(freeBytes);
  std::string box = " Memory Available = " + IntToText(figure) + " ";
  constexpr size_t kRoom = con::kColumns - kMemoryBoxColumn + 1;
  if (box.size() > kRoom) box.pop_back();
  int column = std::min(kMemoryBoxColumn, con::kColumns + 1 - static_cast<int>(box.size()));
  con::PutTextAt(column, 1, kBright, box);
  con::PutTextAt(56, 2, kShadow, std::string(25, kShade));
  con::GotoXY(1, 5);
}

}  // namespace frame
