// The origin addresses of the messages a run may credit (new, on a board of the area
// list), taken window by window: the first look at a message of a window reads that
// window of MSGTXT.BBS into one buffer kept for the run and takes the address of every
// such message whose last blocks lie in it; a window that holds few of them has just
// their blocks read, one message at a time. So every window is read once at most, and
// only the addresses are kept, not the text. A message outside the windows (its blocks
// run past the end of the file) is read directly when it is looked at, and stops the
// run with 100 then, as a direct read does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/coding.h"

namespace reporter {

struct MessageBase;

struct OriginCache {
  bool Prepared = false;
  std::vector<uint32_t> At;     // by header position: where its address starts
  std::vector<uint8_t> Length;  //   in Addresses, and how long it is (at most 25)
  std::string Addresses;
  std::vector<uint32_t> Candidates;   // header positions, window by window
  std::vector<uint32_t> WindowFirst;  // where each window's candidates start
  std::vector<bool> WindowTaken;
  // The buffer the windows are read into, made at the first window; each read fills what
  // is used of it, so it is not cleared.
  std::unique_ptr<uint8_t[]> Window;
  std::string OriginText;  // the origin text of one message, reused
};

// Sorts the base's headers (those the run may credit) by the window their last blocks
// lie in.
void PrepareOrigins(MessageBase& base);
// The origin address of the message at header `position`, into `address`.
void TakeOriginAddressOf(MessageBase& base, uint32_t position, shared::PascalString<25>& address);

}  // namespace reporter
