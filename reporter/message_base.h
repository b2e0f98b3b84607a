// The run's copy of MSGHDR.BBS. Every area's scan goes over the same headers in file
// order, so the area loop opens the base once, reads the file in large pieces and keeps
// only the headers a scan can credit (new, on the board of a named area, and with /l
// from the local net and node), of each only what the scans use (12 bytes, the author's
// name in one text with all the others), indexed by board; each scan visits only its
// own board's headers.
// MSGTXT.BBS stays open for the run, and the origin addresses taken from it are kept. What
// the run shows and stores is the same as reading the files anew per area.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "reporter/message_text.h"
#include "reporter/origin_cache.h"
#include "shared/hudson.h"

namespace reporter {

// New when its number, signed, is above the pointer, unsigned: negative numbers never
// are, and with the pointer at 32767 or above nothing is.
inline bool IsNewMessage(int16_t messageNumber, uint16_t scanPointer) {
  return static_cast<int32_t>(messageNumber) > static_cast<int32_t>(scanPointer);
}

// Which headers the run's scans can credit; the same for every area of a run.
struct CreditableHeaders {
  std::array<bool, 256> Boards{};  // the boards of the named areas
  uint16_t ScanPointer = 0;        // only newer messages count
  bool LocalOnly = false;          // only messages from LocalNet/LocalNode count (/l)
  uint16_t LocalNet = 0;
  uint16_t LocalNode = 0;
};

// What a scan uses of one header; its number and origin were looked at when it was kept.
struct BaseHeader {
  uint16_t FirstBlock = 0;
  uint16_t BlockCount = 0;
  uint8_t Board = 0;
  uint8_t NameLength = 0;  // 0 to 35
  uint32_t NameAt = 0;     // where the name starts in MessageBase::Names
  int32_t Day = 0;         // as its date string says; shared::kUnknownDay
  int8_t Hour = -1;        // as its time string says; -1 unknown
  bool Reply = false;      // its subject begins with "Re:" or "Re^n:"
};

struct MessageBase {
  std::vector<BaseHeader> Headers;         // the creditable headers, file order
  std::string Names;                       // the authors' names, one after another
  std::vector<uint32_t> ByBoard;           // positions in Headers, board by board
  std::array<uint32_t, 257> BoardStart{};  // where each board's positions start in ByBoard
  size_t WholeHeaders = 0;                 // of MSGHDR.BBS, creditable or not
  int16_t LastMessageNumber = 0;           // of the last whole header
  dos::File HeaderFile;                    // open until the first scan ends
  int64_t HeaderFileSize = 0;
  bool HeaderFileOpen = false;
  MessageText TextFile;  // open for the whole run
  bool TextFileOpen = false;
  OriginCache Origins;  // filled as the scans look at messages
};

// Opens MSGHDR.BBS, then MSGTXT.BBS, both read-only (each failure the error stop), and
// reads every whole header, keeping those that `creditable` names.
MessageBase OpenMessageBase(std::string_view messageBasePath, const CreditableHeaders& creditable);
// The author's name of the header at `position`.
std::string_view AuthorAt(const MessageBase& base, uint32_t position);
// At the end of the first scan: reads on past the last whole header, so that an
// incomplete last header stops the run with 100 at the point where a header-by-header
// pass would meet it; then closes MSGHDR.BBS. Later calls do nothing.
void FinishHeaderFile(MessageBase& base);
// The number of the last header of MSGHDR.BBS, the next scan pointer; a file without a
// whole header leaves `loadedPointer` as it is.
uint16_t LastMessageNumber(const MessageBase& base, uint16_t loadedPointer);
// After the last area's scan: the kept headers are let go (the figures of the whole
// file stay).
void LetGoOfHeaders(MessageBase& base);
// Closes what is still open, after the last area.
void CloseMessageBase(MessageBase& base);

}  // namespace reporter
