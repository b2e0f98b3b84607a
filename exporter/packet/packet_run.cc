#include "exporter/packet/packet_run.h"

#include <string>
#include <vector>

#include "exporter/export/export_output.h"
#include "exporter/packet/fidonet_address.h"
#include "exporter/packet/packet_file.h"
#include "exporter/packet/packet_messages.h"
#include "exporter/packet/packet_stop.h"
#include "exporter/packet/packet_tags.h"
#include "shared/area_entry.h"
#include "shared/area_report_text.h"
#include "shared/calendar.h"
#include "shared/configured_folders.h"
#include "shared/summary_report_text.h"

namespace exporter {
namespace {

shared::AreaEntry EntryOf(const AreaTallies& area) {
  shared::AreaEntry entry;
  entry.Name = area.Name;
  entry.BoardNumber = area.BoardNumber;
  entry.MessageCount = static_cast<uint16_t>(area.MessageTotal);
  entry.PosterCount = static_cast<uint16_t>(area.Posters.size());
  entry.PeriodStart = area.PeriodStart;
  return entry;
}

std::string PeriodText(int32_t start, int32_t today) {
  return shared::DateText(start) + " - " + shared::DateText(today);
}

const AreaTallies* FindArea(const BoardTallies& board, uint16_t number) {
  for (const AreaTallies& area : board.Areas)
    if (area.BoardNumber == number) return &area;
  return nullptr;
}

// The reports to post, in the order of the tags file, then the summary.
std::vector<PostedReport> ReportsToPost(const ExportState& state) {
  const BoardTallies& board = state.Board;
  std::vector<PostedReport> reports;
  for (const AreaTag& tag : ReadTagsFile(state.Options.TagsFile)) {
    const AreaTallies* area = FindArea(board, tag.BoardNumber);
    if (area == nullptr)
      StopPacketInput(state.Options.TagsFile + ": board " + std::to_string(tag.BoardNumber) +
                      " is not in the area list");
    if (!area->HasTallyFile) {
      WriteMessageLine("korvastat: area " + area->Name + " (board " +
                       std::to_string(tag.BoardNumber) +
                       ") has no tally file yet; nothing "
                       "is posted into " +
                       tag.Tag);
      continue;
    }
    reports.push_back(
        {tag.Tag, "Top posters, " + PeriodText(area->PeriodStart, board.Today),
         shared::AreaReportLines(board.Config, EntryOf(*area), area->Posters, board.Today)});
  }
  return reports;
}

PostedReport SummaryToPost(const BoardTallies& board, const std::string& tag) {
  std::vector<shared::AreaEntry> entries;
  uint16_t total = 0;
  for (const AreaTallies& area : board.Areas) {
    entries.push_back(EntryOf(area));
    total = static_cast<uint16_t>(total + entries.back().MessageCount);
  }
  const int32_t start = board.Config.ReportStart;
  return {tag, "Summary, " + PeriodText(start, board.Today),
          shared::SummaryReportLines(board.Config, start, entries, total, board.Today)};
}

FidoAddress SenderAddress(const ExportState& state) {
  const std::string text =
      state.Options.From.empty() ? state.Board.Config.NetAddress.Text() : state.Options.From;
  const auto address = ParseFidoAddress(text);
  if (!address)
    StopPacketInput("korvanex.cfg's net address '" + SafeLine(text) +
                    "' is no whole zone:net/node address; give one with --from");
  return *address;
}

PacketSender SenderOf(const ExportState& state) {
  PacketSender sender;
  sender.From = SenderAddress(state);
  sender.Uplink = *ParseFidoAddress(state.Options.Uplink);
  sender.FromName = SafeLine(state.Board.Config.OperatorName.Text());
  sender.BoardName = SafeLine(state.Board.Config.BoardName.Text());
  return sender;
}

}  // namespace

std::string WritePacket(const ExportState& state) {
  CheckPacketFolder(state.Options.PacketFolder);
  PacketSender sender = SenderOf(state);
  std::vector<PostedReport> reports = ReportsToPost(state);
  if (!state.Options.SummaryTag.empty())
    reports.push_back(SummaryToPost(state.Board, state.Options.SummaryTag));
  if (reports.empty()) {
    WriteMessageLine("korvastat: nothing to post; no packet is written");
    return {};
  }
  HoldSerialLock();
  sender.Clock = ReadPacketClock();
  const uint32_t first = FirstSerial(sender.Clock);
  uint32_t serial = first;
  size_t messages = 0;
  PacketHeader header{sender.From, sender.Uplink, sender.Clock.Local, state.Options.Password};
  const auto headerBytes = EncodePacketHeader(header);
  std::string packet(headerBytes.begin(), headerBytes.end());
  for (const PostedReport& report : reports)
    for (const PackedMessage& message : ReportMessages(sender, report, serial)) {
      AppendPackedMessage(message, packet);
      ++messages;
    }
  AppendPacketEnd(packet);
  // Only a packet whose serials are all past is put in place: a run killed while it
  // waits has published none of them.
  WaitPastSerials(sender.Clock, serial - first);
  const std::string name = PutPacket(state.Options.PacketFolder, packet, first);
  return "packet " + shared::FileInDirectory(state.Options.PacketFolder, "/" + name) +
         " written, " + std::to_string(messages) + (messages == 1 ? " message" : " messages") +
         " posted";
}

}  // namespace exporter
