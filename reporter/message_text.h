// MSGTXT.BBS as KORVANEX reads it: opened read-only once per run and mapped, so that the
// blocks of the origin lines come from the page cache with no read call and no copy of
// the file, and no more than a budget of its pages is held at a time. A block beyond the
// end of the file is read from the file itself, so that it stops the run with 100 as a
// direct read does (or gives the bytes of a file that grew).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/mapped_file.h"
#include "shared/hudson.h"

namespace reporter {

struct MessageText {
  dos::File File;
  dos::MappedFile Map;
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
