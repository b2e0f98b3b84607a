// The run's copy of MSGHDR.BBS. Every area's scan goes over the same headers in file
// order, so the area loop opens the base once, reads the file in large pieces and indexes
// the headers by board; each scan visits only its own board's headers. MSGTXT.BBS stays
// open for the run. What the run shows and stores is the same as reading the file anew
// per area.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/hudson.h"

namespace reporter {

struct MessageBase {
  std::vector<shared::MessageHeader> Headers;      // every whole header, file order
  std::array<std::vector<uint32_t>, 256> ByBoard;  // positions in Headers per board
  shared::HeaderReader HeaderFile;                 // open until the first scan ends
  bool HeaderFileOpen = false;
  shared::TextBlockReader TextFile;
  bool TextFileOpen = false;
};

// Opens MSGHDR.BBS, then MSGTXT.BBS (each failure the error stop), and reads every whole
// header.
MessageBase OpenMessageBase(std::string_view messageBasePath);
// At the end of the first scan: reads on past the last whole header, so that an
// incomplete last header stops the run with 100 at the point where a header-by-header
// pass would meet it; then closes MSGHDR.BBS. Later calls do nothing.
void FinishHeaderFile(MessageBase& base);
// The number of the last header of MSGHDR.BBS, the next scan pointer; a file without a
// whole header leaves `loadedPointer` as it is.
uint16_t LastMessageNumber(const MessageBase& base, uint16_t loadedPointer);
// Closes what is still open, after the last area.
void CloseMessageBase(MessageBase& base);

}  // namespace reporter
