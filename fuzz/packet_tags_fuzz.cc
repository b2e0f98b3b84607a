// korvastat's tags file and a packet address of any bytes: the parser never stops the
// program, every tag it keeps is one that can stand in an AREA line, the first bad line
// is named with its problem, and what it kept, written out again, parses to the same.
// The first line is also read as an address, which must print back to itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "exporter/packet/fidonet_address.h"
#include "exporter/packet/packet_tags.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckTags(const exporter::TagsFile& tags) {
  fuzz::Check((tags.ProblemLine > 0) == !tags.Problem.empty(), "a problem comes with its line");
  for (const exporter::AreaTag& tag : tags.Tags) {
    fuzz::Check(tag.BoardNumber >= 1 && tag.BoardNumber <= 200, "board numbers 1 to 200");
    fuzz::Check(exporter::TagProblem(tag.Tag).empty(), "kept tags are good tags");
    fuzz::Check(tag.Tag.find('#') != 0, "no tag starts a comment");
  }
}

void CheckAddress(std::string_view text) {
  const auto address = exporter::ParseFidoAddress(text);
  if (!address) return;
  const auto again = exporter::ParseFidoAddress(exporter::AddressText(*address));
  fuzz::Check(again && *again == *address, "an address prints back to itself");
  fuzz::Check(address->Zone >= 1 && address->Net >= 1, "zones and nets from 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const exporter::TagsFile tags = exporter::ParseTags(text);
  CheckTags(tags);
  std::string written;
  for (const exporter::AreaTag& tag : tags.Tags)
    written += std::to_string(tag.BoardNumber) + " " + tag.Tag + "\n";
  const exporter::TagsFile again = exporter::ParseTags(written);
  fuzz::Check(again.ProblemLine == 0 && again.Tags.size() == tags.Tags.size(),
              "the kept tags written out parse again");
  for (size_t k = 0; k < again.Tags.size() && k < tags.Tags.size(); ++k)
    fuzz::Check(again.Tags[k].Tag == tags.Tags[k].Tag &&
                    again.Tags[k].BoardNumber == tags.Tags[k].BoardNumber,
                "the same tags again");
  CheckAddress(std::string_view(text).substr(0, text.find('\n')));
  return 0;
}
