#include "exporter/page/html_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "exporter/export/export_fields.h"

namespace exporter {

std::string EscapeHtml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

namespace {

// Each byte's glyph escaped: a glyph's UTF-8 bytes above 0x7F are never escaped and its
// ASCII ones stand alone, so the text of a name is the texts of its bytes one after the
// other, as converting it whole and escaping the result gives it.
const std::array<std::string, 256>& EscapedGlyphs() {
  static const std::array<std::string, 256> glyphs = [] {
    std::array<std::string, 256> table;
    for (size_t byte = 0; byte < table.size(); ++byte) {
      const char c = static_cast<char>(byte);
      table[byte] = EscapeHtml(Utf8FromCp437(std::string_view(&c, 1)));
    }
    return table;
  }();
  return glyphs;
}

// How the page shows a poster without a name.
constexpr std::string_view kNoName = "(no name)";

// A printable ASCII byte that is its own glyph and needs no reference.
bool IsPlain(char c) {
  return c >= ' ' && c <= '~' && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

}  // namespace

char* PutHtmlText(char* at, std::string_view cp437) {
  const std::array<std::string, 256>& glyphs = EscapedGlyphs();
  size_t from = 0;
  while (from < cp437.size()) {
    // Runs of plain bytes go in whole; the others one glyph at a time.
    size_t to = from;
    while (to < cp437.size() && IsPlain(cp437[to])) ++to;
    std::memcpy(at, cp437.data() + from, to - from);
    at += to - from;
    for (from = to; from < cp437.size() && !IsPlain(cp437[from]); ++from) {
      const std::string& glyph = glyphs[static_cast<unsigned char>(cp437[from])];
      std::memcpy(at, glyph.data(), glyph.size());
      at += glyph.size();
    }
  }
  return at;
}

char* PutNameHtml(char* at, std::string_view cp437) {
  if (!cp437.empty()) return PutHtmlText(at, cp437);
  std::memcpy(at, kNoName.data(), kNoName.size());
  return at + kNoName.size();
}

char* PutGroupedNumber(char* at, uint64_t value) {
  // Written from the last digit back into room of its own, then moved to `at`.
  char text[kMostGroupedNumberBytes];
  char* first = text + sizeof text;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) *--first = ',';
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
    ++digits;
  } while (value != 0);
  const auto size = static_cast<size_t>(text + sizeof text - first);
  std::memcpy(at, first, size);
  return at + size;
}

namespace {

// Puts behind `out` what `put` writes into room for `most` bytes.
template <typename Put>
void AppendPut(std::string& out, size_t most, const Put& put) {
  const size_t size = out.size();
  out.resize(size + most);
  char* const end = put(out.data() + size);
  out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view cp437) {
  AppendPut(out, kMostHtmlBytesPerByte * cp437.size(),
            [&](char* at) { return PutHtmlText(at, cp437); });
}

std::string HtmlText(std::string_view cp437) {
  std::string out;
  AppendHtmlText(out, cp437);
  return out;
}

void AppendNameHtml(std::string& out, std::string_view cp437) {
  AppendPut(out, std::max(kNoName.size(), kMostHtmlBytesPerByte * cp437.size()),
            [&](char* at) { return PutNameHtml(at, cp437); });
}

std::string NameHtml(std::string_view cp437) {
  std::string out;
  AppendNameHtml(out, cp437);
  return out;
}

void AppendGroupedNumber(std::string& out, uint64_t value) {
  AppendPut(out, kMostGroupedNumberBytes, [&](char* at) { return PutGroupedNumber(at, value); });
}

}  // namespace exporter
