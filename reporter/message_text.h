// MSGTXT.BBS as KORVANEX reads it, opened read-only once per run. The origin lines of
// the messages a run may credit are read window by window (see origin_cache.h); what is
// read here directly is a block beyond the end of the file, which stops the run with 100
// as a direct read does (or gives the bytes of a file that grew), and whatever a caller
// asks outside a run's scan.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"
#include "shared/hudson.h"

namespace reporter {

struct MessageText {
  dos::File File;
  int64_t Size = 0;  // as it was opened
};

// Opens `messageBasePath` + "\MSGTXT.BBS" read-only (a failure is the error stop).
MessageText OpenMessageText(std::string_view messageBasePath,
                            const dos::Site& where = dos::Site::current());
shared::TextBlock ReadTextBlock(MessageText& text, uint32_t blockNumber,
                                const dos::Site& where = dos::Site::current());
// Two consecutive blocks.
void ReadTextBlockPair(MessageText& text, uint32_t firstBlockNumber, shared::TextBlock& first,
                       shared::TextBlock& second, const dos::Site& where = dos::Site::current());
void CloseMessageText(MessageText& text, const dos::Site& where = dos::Site::current());

}  // namespace reporter
