// Turns the bytes a terminal (or a pipe) sends into the DOS key codes the editors act
// on: a byte 1 to 255, or 0 followed by a scan code for an extended key.
//
// The decoder holds the bytes not yet decoded, so a sequence split over two reads is
// put together. A sequence that could still go on is kept until more bytes come or
// the caller says none will (Decode with `final`): then a lone Esc is the key 27.
// Enter is 13 whether it comes as CR (a terminal in raw mode), LF (a pipe written on
// the host) or CR LF (a pipe written on DOS); the pair counts once.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"

namespace con {

class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // Decodes what the buffer holds into Keys. Without `final`, an incomplete sequence at
  // the end stays in the buffer; with it, the sequence's Esc becomes key 27 and the rest
  // is decoded afresh. Returns true when bytes are left waiting for more.
  bool Decode(bool final);

  std::deque<int> Keys;  // decoded codes, extended keys as 0 then the scan code

 private:
  // Decodes one key at the start of Buffer; returns the bytes used, 0 if incomplete.
  size_t DecodeOne(bool final);
  size_t DecodeEscape(bool final);
  size_t DecodeCsi(bool final);
  size_t DecodeUtf8(bool final);
  size_t SkipRunaway();
  void PushExtended(int scan);

  std::string Buffer;
  bool AfterCr = false;           // a LF straight after a CR is the same Enter
  bool SkippingSequence = false;  // the rest of a runaway sequence is still coming
};

}  // namespace con
