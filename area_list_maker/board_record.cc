#include "area_list_maker/board_record.h"

#include "shared/text_layout.h"

namespace area_list_maker {

// A blank would split the name field, and a control byte (CR, LF, Ctrl-Z, ...) the line
// or the list itself, so each is written as "_".
std::string AreaLineText(int boardNumber, std::string_view boardName) {
  std::string name(boardName);
  for (char& c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code <= 0x20 || code == 0x7F) c = '_';
  }
  return shared::RightJustify(std::to_string(boardNumber), 3) + " " + name;
}

std::string AreaListTitleLine(std::string_view boardName) { return "   " + std::string(boardName); }

}  // namespace area_list_maker
