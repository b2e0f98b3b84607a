// Text that goes into the web page: every name is escaped, so that an author called
// "<script>" shows as text and never becomes markup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exporter {

// UTF-8 text made safe as element content and as a quoted attribute value: & < > " '
// become references; a control character (none should be left after the code page is
// converted) becomes U+FFFD.
std::string EscapeHtml(std::string_view utf8);

// Code page 437 bytes, converted and escaped.
std::string HtmlText(std::string_view cp437);
// The same put behind `out`: each byte's glyph, escaped, in one step.
void AppendHtmlText(std::string& out, std::string_view cp437);

// A poster's name the same way, an empty one as "(no name)".
std::string NameHtml(std::string_view cp437);
void AppendNameHtml(std::string& out, std::string_view cp437);

// GroupedNumber's text ("4,194,500") put behind `out` without a string of its own.
void AppendGroupedNumber(std::string& out, uint64_t value);

// The same written at `at`, for a row of the page gathered in a buffer of its own; each
// returns the end of what it wrote. The most bytes one byte of the code page becomes
// ("&quot;"), the most a name takes ("(no name)" or its bytes) and a grouped number:
constexpr size_t kMostHtmlBytesPerByte = 6;
constexpr size_t kMostGroupedNumberBytes = 26;
char* PutHtmlText(char* at, std::string_view cp437);
char* PutNameHtml(char* at, std::string_view cp437);
char* PutGroupedNumber(char* at, uint64_t value);

}  // namespace exporter
