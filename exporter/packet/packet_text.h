// The board's texts as a packet carries them. Names, addresses and titles come from the
// message base and from remote systems; in a packet a CR (or a soft CR, 0x8D)
// inside one would end a line and let the rest pass for a kludge, a SEEN-BY line or an
// origin line of its own, and other control bytes reach readers that show messages raw.
// Only the packet's copy is cleaned; KORVANEX's reports keep their bytes.
#pragma once

#include <string>
#include <string_view>

#include "exporter/export/export_state.h"

namespace exporter {

// The text with NUL, CR, LF, 0x8D and every other byte below 32 as '_'.
std::string PacketText(std::string_view text);

// Cleans every text of the board that a packet may carry, before a report is laid out of
// it: the operator's and the board's name, its address and city, the area titles and
// names, the posters' names and addresses, the names of the board's trends. Lengths stay
// as they are.
void CleanBoardTexts(BoardTallies& board);

}  // namespace exporter
