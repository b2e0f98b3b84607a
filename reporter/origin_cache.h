// The origin addresses of the messages a run may credit (new, on a board of the area
// list), taken window by window: the first look at a message of a window reads that
// window of MSGTXT.BBS into one buffer kept for the run and takes the address of every
// such message whose last blocks lie in it. So every window is read once at most, and
// only the addresses are kept, not the text. A message outside the windows (its blocks
// run past the end of the file) is read directly when it is looked at, and stops the
// run with 100 then, as a direct read does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/coding.h"

namespace reporter {

struct MessageBase;
struct RunState;

struct OriginCache {
  bool Prepared = false;
  std::vector<uint32_t> At;     // by header position: where its address starts
  std::vector<uint8_t> Length;  //   in Addresses, and how long it is (at most 25)
  std::string Addresses;
  std::vector<uint32_t> Candidates;   // header positions, window by window
  std::vector<uint32_t> WindowFirst;  // where each window's candidates start
  std::vector<bool> WindowTaken;
  std::vector<uint8_t> Window;  // the buffer the windows are read into
  std::string OriginText;       // the origin text of one message, reused
};

// Picks the messages of the base that the run may credit (new with the run's scan
// pointer, on a board of a named area, from the local net and node with /l).
void PrepareOrigins(MessageBase& base, const RunState& state);
// The origin address of the message at header `position`, into `address`.
void TakeOriginAddressOf(MessageBase& base, uint32_t position, shared::PascalString<25>& address);

}  // namespace reporter
