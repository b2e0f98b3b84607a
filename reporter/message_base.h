// The run's copy of MSGHDR.BBS. Every area's scan goes over the same headers in file
// order, so the first scan reads the file once, in large pieces, and indexes the headers
// by board; later scans visit only their own board's headers. MSGTXT.BBS stays open for
// the run. What the run shows and stores is the same as reading the file anew per area.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "reporter/reporter_state.h"
#include "shared/hudson.h"

namespace reporter {

struct MessageBaseCache {
  std::vector<shared::MessageHeader> Headers;      // every whole header, file order
  std::array<std::vector<uint32_t>, 256> ByBoard;  // positions in Headers per board
  shared::HeaderReader HeaderFile;                 // open until the first scan ends
  bool HeaderFileOpen = false;
  shared::TextBlockReader TextFile;
  bool TextFileOpen = false;
};

// At the first scan of the run: opens MSGHDR.BBS, then MSGTXT.BBS (each failure the
// error stop), and reads every whole header. Later calls return the same cache.
MessageBaseCache& OpenMessageBase(RunState& state);
// At the end of the first scan: reads on past the last whole header, so that an
// incomplete last header stops the run with 100 at the point where a header-by-header
// pass would meet it; then closes MSGHDR.BBS.
void FinishHeaderFile(MessageBaseCache& cache);
// Closes MSGTXT.BBS after the last area.
void CloseMessageBase(RunState& state);

}  // namespace reporter
