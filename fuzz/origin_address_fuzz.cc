// The origin line address of any final and previous text block, compared with the
// extraction worked out step by step here the plain way: positions counted from 1,
// the marker sought in the final block, else across the boundary, then the last
// parentheses, the '@' and the address characters.
#include <string>

#include "fuzz/fuzz_support.h"
#include "reporter/origin_address.h"

namespace {

constexpr std::string_view kMarker = " * Origin: ";

// Characters `first` to `last` of text, counted from 1; none when last < first.
std::string Span(const std::string& text, size_t first, size_t last) {
  std::string out;
  for (size_t position = first; position <= last && position <= text.size(); ++position) {
    out += text[position - 1];
  }
  return out;
}

size_t PositionOf(const std::string& text, std::string_view what) {
  for (size_t position = 1; position + what.size() <= text.size() + 1; ++position) {
    if (text.compare(position - 1, what.size(), what) == 0) return position;
  }
  return 0;
}

size_t LastPositionOf(const std::string& text, char c) {
  for (size_t position = text.size(); position >= 1; --position) {
    if (text[position - 1] == c) return position;
  }
  return 0;
}

std::string PlainAddress(const std::string& previous, const std::string& final) {
  std::string origin;
  const size_t lf = final.size();
  if (size_t p = PositionOf(final, kMarker); p > 0) {
    origin = Span(final, p, lf - 1);
  } else {
    origin = Span(previous, lf + 1, previous.size()) + final;
    if (PositionOf(origin, kMarker) == 0) return "";
  }
  const size_t a = LastPositionOf(origin, '('), b = LastPositionOf(origin, ')');
  std::string address;
  if (a == 0 && b > 0) address = Span(origin, 1, b);
  if (a > 0 && b > a) address = Span(origin, a + 1, b);
  if (a > 0 && b < a) address = Span(origin, a + 1, origin.size());
  if (size_t at = PositionOf(address, "@"); at >= 2) address = Span(address, 1, at - 1);
  std::string kept;
  for (char c : address) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '-' || (code >= 1 && code <= 39) || code >= 59) continue;
    kept += c;
  }
  return kept;
}

}  // namespace

// Input: the previous block's text (a length byte first), then the final block's text;
// a block holds at most 255 characters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  const std::string previous = fuzz::InputReader::Text(input.Piece(false));
  const std::string final = fuzz::InputReader::Text(input.Rest()).substr(0, 255);
  fuzz::Check(reporter::OriginAddressFromBlocks(previous, final) == PlainAddress(previous, final),
              "the address is the one the steps of the extraction give");
  return 0;
}
