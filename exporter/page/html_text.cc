#include "exporter/page/html_text.h"

#include <array>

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

// A printable ASCII byte that is its own glyph and needs no reference.
bool IsPlain(char c) {
  return c >= ' ' && c <= '~' && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view cp437) {
  const std::array<std::string, 256>& glyphs = EscapedGlyphs();
  size_t from = 0;
  while (from < cp437.size()) {
    // Runs of plain bytes go in whole; the others one glyph at a time.
    size_t to = from;
    while (to < cp437.size() && IsPlain(cp437[to])) ++to;
    out.append(cp437.data() + from, to - from);
    for (from = to; from < cp437.size() && !IsPlain(cp437[from]); ++from)
      out += glyphs[static_cast<unsigned char>(cp437[from])];
  }
}

std::string HtmlText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendHtmlText(out, cp437);
  return out;
}

void AppendNameHtml(std::string& out, std::string_view cp437) {
  if (cp437.empty()) {
    out += "(no name)";
  } else {
    AppendHtmlText(out, cp437);
  }
}

std::string NameHtml(std::string_view cp437) {
  std::string out;
  AppendNameHtml(out, cp437);
  return out;
}

void AppendGroupedNumber(std::string& out, uint64_t value) {
  // 20 digits and 6 commas at most, written from the last digit back.
  char text[32];
  char* at = text + sizeof text;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) *--at = ',';
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
    ++digits;
  } while (value != 0);
  out.append(at, static_cast<size_t>(text + sizeof text - at));
}

}  // namespace exporter
