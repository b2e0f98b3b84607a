// The fields that all three forms of the export show, in the same words: texts in
// UTF-8, dates in ISO form, and a poster's figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exporter/export/export_state.h"
#include "platform/host/host_clock.h"
#include "shared/poster_record.h"

namespace exporter {

// Code page 437 bytes as UTF-8, each byte as the PC shows it: the control bytes 0x01 to
// 0x1F and 0x7F as their picture glyphs, 0x00 and 0xFF as a blank. The result never
// holds a control character.
std::string Utf8FromCp437(std::string_view bytes);
// The same appended to `out`, as the inside of a quoted text: each byte of `escaped`
// (printable ASCII, at most two) with `escape` in front of it (JSON: a backslash before a
// quote and a backslash; CSV: a quote before a quote). The glyphs are never control
// characters, so nothing else of a code page text needs escaping in either.
void AppendUtf8FromCp437(std::string& out, std::string_view bytes, char escape = 0,
                         std::string_view escaped = {});

// "2026-12-01", or nothing for a day number that names no date (such as 0).
std::optional<std::string> IsoDate(int32_t dayNumber);
// The other way: the day number of an ISO date ("2026-12-01"), 0 for a text that is none.
int32_t DayOfIso(std::string_view iso);

// "2026-12-20T03:15:02+01:00": a local time with its offset from UTC in seconds, as
// RFC 3339 writes it (an offset of 0 as "+00:00"; seconds of the offset are dropped).
std::string Rfc3339Time(const dos::DateTime& local, long offsetSeconds);

// Sets the board's time of generation: the host's clock, its zone's offset and name.
void StampGenerationTime(BoardTallies& board);

// A count with its thousands grouped by commas: "4,194,500".
std::string GroupedNumber(uint64_t value);

// Text blocks per message, rounded to two decimals; nothing for a poster of 0 messages.
std::optional<double> BlocksPerMessage(const shared::PosterRecord& poster);
// The same with exactly two decimals ("3.50"), or an empty text.
std::string BlocksPerMessageText(const shared::PosterRecord& poster);

// BlocksPerMessage as JSON writes a number: the shortest decimal that reads back ("3.25",
// "3.5"), a whole number with ".0"; the same bytes as the JSON library's own number
// output, without its general conversion of a double. Nothing for 0 messages.
bool AppendBlocksPerMessageNumber(std::string& out, const shared::PosterRecord& poster);

// The area report's "Average Size": text blocks times 255 characters, divided by the
// messages and cut toward zero; a poster of 0 messages counts as one message there.
uint32_t AverageSize(const shared::PosterRecord& poster);

}  // namespace exporter
