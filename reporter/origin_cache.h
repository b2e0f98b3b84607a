// The origin addresses of the messages a run may credit (new, on a board of the area
// list), taken window by window: the first look at a message of a window reads that
// window of MSGTXT.BBS into one buffer kept for the run, and the address of a message
// whose last blocks lie in it is taken when it is asked for. When the buffer turns to
// another window, the addresses of the messages of the old one that a scan may still ask
// for are taken first (those of the boards whose scans are over, and of the current scan
// behind its place, never are). A window that holds few such messages has just the
// blocks of each message asked for read, one message at a time. So every window is read
// once at most, and only the addresses are kept, not the text. A message outside the
// windows (its blocks run past the end of the file) is read directly when it is looked
// at, and stops the run with 100 then, as a direct read does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/coding.h"

namespace reporter {

struct MessageBase;

// The blocks of MSGTXT.BBS a window holds (256 KiB): a larger buffer only adds to the
// run's memory, since every window is read once at most whatever its size (1 MiB windows
// took about 700 KB more at the peak for 48 reads fewer of 136 on the 1-area board).
constexpr uint32_t kOriginWindowBlocks = 1024;

struct OriginCache {
  bool Prepared = false;
  std::vector<uint32_t> At;     // by header position: where its address starts
  std::vector<uint8_t> Length;  //   in Addresses, and how long it is (at most 25)
  std::string Addresses;
  std::vector<uint32_t> Candidates;   // header positions, window by window
  std::vector<uint32_t> WindowFirst;  // where each window's candidates start
  std::vector<bool> WindowTaken;
  // The buffer the windows are read into, made at the first window; each read fills what
  // is used of it, so it is not cleared. It holds window `InBuffer` from `BufferStart`.
  std::unique_ptr<uint8_t[]> Window;
  int64_t InBuffer = -1;
  int64_t BufferStart = 0;
  // By board: the scans still to come, the current one included. Until ExpectScans
  // tells them, every board may still be scanned.
  bool ScansKnown = false;
  std::array<uint16_t, 256> ScansLeft{};
  std::string OriginText;  // the origin text of one message, reused
  // What was read: whole windows, and messages' blocks on their own.
  uint32_t WholeWindowReads = 0;
  uint32_t MessageReads = 0;
};

// Sorts the base's headers (those the run may credit) by the window their last blocks
// lie in.
void PrepareOrigins(MessageBase& base);
// The scans still to come by board, the current one included (the scan of a board goes
// over its headers in ascending positions).
void ExpectScans(OriginCache& cache, const std::array<uint16_t, 256>& scansLeft);
// The scan of `board` is over: a window leaving the buffer keeps no address for it.
void EndScan(OriginCache& cache, uint8_t board);
// The origin address of the message at header `position`, into `address`; the current
// scan has credited the headers of its board before `position`.
void TakeOriginAddressOf(MessageBase& base, uint32_t position, shared::PascalString<25>& address);

}  // namespace reporter
