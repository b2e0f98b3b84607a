#include "exporter/page/html_text.h"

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

std::string HtmlText(std::string_view cp437) { return EscapeHtml(Utf8FromCp437(cp437)); }

std::string NameHtml(std::string_view cp437) {
  return cp437.empty() ? std::string("(no name)") : HtmlText(cp437);
}

}  // namespace exporter
