#include "exporter/packet/packet_run.h"

#include <string>
#include <vector>

#include "exporter/export/export_output.h"
#include "exporter/packet/fidonet_address.h"
#include "exporter/packet/packet_file.h"
#include "exporter/packet/packet_messages.h"
#include "exporter/packet/packet_state.h"
#include "exporter/packet/packet_stop.h"
#include "exporter/packet/packet_tags.h"
#include "exporter/packet/packet_text.h"
#include "platform/names/dos_names.h"
#include "platform/run/run_lock.h"
#include "shared/area_entry.h"
#include "shared/area_report_text.h"
#include "shared/calendar.h"
#include "shared/suite_version.h"
#include "shared/summary_report_text.h"

namespace exporter {
namespace {

shared::AreaEntry EntryOf(const AreaTallies& area) {
  shared::AreaEntry entry;
  entry.Name = area.Name;
  entry.BoardNumber = area.BoardNumber;
  // The report's figures are the tally file's, as KORVANEX's own report has them.
  uint32_t messages = 0;
  for (const shared::PosterRecord& record : area.Records) messages += record.Posts;
  entry.MessageCount = static_cast<uint16_t>(messages);
  entry.PosterCount = static_cast<uint16_t>(area.Records.size());
  entry.PeriodStart = area.PeriodStart;
  return entry;
}

// The report's heading: its lines up to the rule under the column names.
size_t HeadingLinesOf(const std::vector<std::string>& lines) {
  for (size_t k = 0; k < lines.size(); ++k)
    if (lines[k].starts_with("~")) return k + 1;
  return 0;
}

std::string PeriodText(int32_t start, int32_t today) {
  return shared::DateText(start) + " - " + shared::DateText(today);
}

const AreaTallies* FindArea(const BoardTallies& board, uint16_t number) {
  for (const AreaTallies& area : board.Areas)
    if (area.BoardNumber == number) return &area;
  return nullptr;
}

// The tags file's lines; none when the file korvastat.tags is missing and only the
// summary is posted.
std::vector<AreaTag> TagsToPost(const ExportOptions& options) {
  if (!options.TagsFileNamed && !options.SummaryTag.empty()) {
    const dos::ResolvedName name = dos::ResolveDosName(options.TagsFile);
    if (name.Error == 0 && !name.Exists) return {};
  }
  return ReadTagsFile(options.TagsFile);
}

PostedReport WithHeading(PostedReport report) {
  report.HeadingLines = HeadingLinesOf(report.Lines);
  return report;
}

// The reports to post, in the order of the tags file, then the summary.
std::vector<PostedReport> ReportsToPost(const ExportOptions& options, const BoardTallies& board) {
  std::vector<PostedReport> reports;
  for (const AreaTag& tag : TagsToPost(options)) {
    const AreaTallies* area = FindArea(board, tag.BoardNumber);
    if (area == nullptr)
      StopPacketInput(options.TagsFile + ": board " + std::to_string(tag.BoardNumber) +
                      " is not in the area list");
    if (!area->HasTallyFile) {
      WriteMessageLine("korvastat: area " + area->Name + " (board " +
                       std::to_string(tag.BoardNumber) +
                       ") has no tally file yet; nothing "
                       "is posted into " +
                       tag.Tag);
      continue;
    }
    reports.push_back(WithHeading(
        {tag.Tag, "Top posters, " + PeriodText(area->PeriodStart, board.Today),
         shared::AreaReportLines(board.Config, EntryOf(*area), area->Records, board.Today)}));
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
  return WithHeading(
      {tag, "Summary, " + PeriodText(start, board.Today),
       shared::SummaryReportLines(board.Config, start, entries, total, board.Today)});
}

FidoAddress SenderAddress(const ExportOptions& options, const BoardTallies& board) {
  const std::string text = options.From.empty() ? board.Config.NetAddress.Text() : options.From;
  const auto address = ParseFidoAddress(text);
  if (!address)
    StopPacketInput("korvanex.cfg's net address '" + PacketText(text) +
                    "' is no whole zone:net/node address; give one with --from");
  return *address;
}

PacketSender SenderOf(const ExportOptions& options, const BoardTallies& board) {
  PacketSender sender;
  sender.From = SenderAddress(options, board);
  sender.Uplink = *ParseFidoAddress(options.Uplink);
  sender.FromName = board.Config.OperatorName.Text();
  sender.BoardName = board.Config.BoardName.Text();
  return sender;
}

std::string PacketOf(const PacketSender& sender, const std::string& password,
                     const std::vector<PostedReport>& reports, uint32_t& serial,
                     size_t& messageCount) {
  const PacketHeader header{sender.From,
                            sender.Uplink,
                            sender.Clock.Local,
                            password,
                            static_cast<uint8_t>(shared::kSuiteVersionMajor),
                            static_cast<uint8_t>(shared::kSuiteVersionMinor)};
  const auto headerBytes = EncodePacketHeader(header);
  std::string packet(headerBytes.begin(), headerBytes.end());
  for (const PostedReport& report : reports) {
    for (const PackedMessage& message : ReportMessages(sender, report, serial)) {
      AppendPackedMessage(message, packet);
      ++messageCount;
    }
  }
  AppendPacketEnd(packet);
  return packet;
}

// Did an earlier run put its packet in place for these tallies? It kept the state before
// the rename; a temporary file of that packet still there says the rename never came.
bool PostedAlready(const PacketState& kept, const std::string& folder, uint32_t talliesCrc) {
  return kept.HasPacket && kept.TalliesCrc == talliesCrc &&
         !PacketTemporaryIsThere(folder, kept.PacketNumber);
}

std::string InFolderText(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

}  // namespace

void WritePacket(const ExportState& state) {
  const ExportOptions& options = state.Options;
  CheckPacketFolder(options.PacketFolder);
  // The packet's own copy of the board, every text from it cleaned.
  BoardTallies board = state.Board;
  CleanBoardTexts(board);
  PacketSender sender = SenderOf(options, board);
  std::vector<PostedReport> reports = ReportsToPost(options, board);
  if (!options.SummaryTag.empty()) reports.push_back(SummaryToPost(board, options.SummaryTag));
  if (reports.empty()) {
    WriteMessageLine("korvastat: nothing to post; no packet is written");
    return;
  }
  HoldSerialLock();
  const PacketState kept = ReadPacketState();
  const uint32_t talliesCrc = TalliesCrcOf(state.Board);
  const bool posted = PostedAlready(kept, options.PacketFolder, talliesCrc);
  // Looked at before: a temporary file of the last packet tells that it was not posted.
  dos::RemoveTemporariesOfEndedRuns(options.PacketFolder);
  dos::RemoveTemporariesOfEndedRuns(".");
  if (posted && !options.Again) {
    WriteMessageLine("korvastat: nothing counted since " + PacketName(kept.PacketNumber) +
                     " was posted; no packet is written (--again posts the tallies again)");
    return;
  }
  sender.Clock = ReadPacketClock();
  const uint32_t first = FirstFreeSerial(FirstSerial(sender.Clock), kept);
  uint32_t serial = first;
  size_t messageCount = 0;
  const std::string packet = PacketOf(sender, options.Password, reports, serial, messageCount);
  // The next free serial and the packet reach the disk before the packet takes its name:
  // a run killed after that never numbers a message again with the same serial.
  const std::string name = PutPacket(options.PacketFolder, packet, first, [&](uint32_t number) {
    WritePacketState({true, serial, true, number, talliesCrc});
  });
  WriteStandardOutput("korvastat: " + InFolderText(options.PacketFolder, name) + " holds " +
                      std::to_string(messageCount) +
                      (messageCount == 1 ? " message\n" : " messages\n"));
}

}  // namespace exporter
