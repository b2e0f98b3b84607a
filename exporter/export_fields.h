// The fields that all three forms of the export show, in the same words: texts in
// UTF-8, dates in ISO form, and a poster's figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reporter/reporter_state.h"

namespace exporter {

// Code page 437 bytes as UTF-8, each byte as the PC shows it: the control bytes 0x01 to
// 0x1F and 0x7F as their picture glyphs, 0x00 and 0xFF as a blank. The result never
// holds a control character.
std::string Utf8FromCp437(std::string_view bytes);

// "2026-12-01", or nothing for a day number that names no date (such as 0).
std::optional<std::string> IsoDate(int32_t dayNumber);

// Text blocks per message, rounded to two decimals; nothing for a poster of 0 messages.
std::optional<double> BlocksPerMessage(const reporter::PosterRecord& poster);
// The same with exactly two decimals ("3.50"), or an empty text.
std::string BlocksPerMessageText(const reporter::PosterRecord& poster);

// The area report's "Average Size": text blocks times 255 characters, divided by the
// messages and cut toward zero; a poster of 0 messages counts as one message there.
uint32_t AverageSize(const reporter::PosterRecord& poster);

}  // namespace exporter
