#include "exporter/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exporter {
namespace {

TEST(CommandLineTest, OneFormElseWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> Arguments;
    CommandLineRequest Request;
    ExportFormat Format;
    std::string HtmlFile;
    std::string Problem;
  };
  using R = CommandLineRequest;
  using F = ExportFormat;
  const std::string onlyOne =
      "name only one of --json, --csv, --csv-periods, --html FILE and --packet FOLDER";
  const Case cases[] = {
      {{"--json"}, R::Export, F::Json, "", ""},
      {{"--csv"}, R::Export, F::Csv, "", ""},
      {{"--html", "/srv/www/stats.html"}, R::Export, F::Html, "/srv/www/stats.html", ""},
      {{"--html=stats.html"}, R::Export, F::Html, "stats.html", ""},
      {{"--html", "--json"}, R::Export, F::Html, "--json", ""},  // the value, taken as given
      {{},
       R::Wrong,
       F::Json,
       "",
       "name one of --json, --csv, --csv-periods, --html FILE and --packet FOLDER"},
      {{"--json", "--csv"}, R::Wrong, F::Json, "", onlyOne},
      {{"--json", "--json"}, R::Wrong, F::Json, "", onlyOne},
      {{"--html"}, R::Wrong, F::Json, "", "--html needs the name of the page's file"},
      {{"--html="}, R::Wrong, F::Json, "", "--html needs the name of the page's file"},
      {{"--json", "extra"}, R::Wrong, F::Json, "", "unknown argument 'extra'"},
      {{"/r"}, R::Wrong, F::Json, "", "unknown argument '/r'"},
      {{"--JSON"}, R::Wrong, F::Json, "", "unknown argument '--JSON'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (std::string_view a : c.Arguments) shown += std::string(a) + " ";
    const CommandLine line = ParseCommandLine(c.Arguments);
    EXPECT_EQ(line.Request, c.Request) << shown;
    EXPECT_EQ(line.Problem, c.Problem) << shown;
    if (c.Request != R::Export) continue;
    EXPECT_EQ(line.Options.Format, c.Format) << shown;
    EXPECT_EQ(line.Options.HtmlFile, c.HtmlFile) << shown;
  }
}

TEST(CommandLineTest, ThePacketAndItsOwnOptions) {
  struct Case {
    std::vector<std::string_view> Arguments;
    std::string Problem;
  };
  const std::string longTag(36, 'S');
  const Case cases[] = {
      {{"--packet", "/srv/ftn/in", "--uplink", "2:280/1"}, ""},
      {{"--packet=in", "--uplink=2:280/1", "--tags=t", "--from=2:280/100.5", "--password=SECRET1",
        "--summary=STATS"},
       ""},
      {{"--packet", "in"}, "--packet needs --uplink ADDRESS"},
      {{"--packet"}, "--packet needs the folder the packet goes into"},
      {{"--packet", "in", "--uplink"}, "--uplink needs the address the packet is for"},
      {{"--packet", "in", "--uplink", "280/1"}, "--uplink '280/1' is no zone:net/node address"},
      {{"--packet", "in", "--uplink", "2:280/1", "--from", "2:280"},
       "--from '2:280' is no zone:net/node address"},
      {{"--packet", "in", "--uplink", "2:280/1", "--password", "NINECHARS"},
       "--password has more than 8 characters"},
      {{"--packet", "in", "--uplink", "2:280/1", "--summary", "A\rB"},
       "--summary: the tag holds a control character"},
      {{"--packet", "in", "--uplink", "2:280/1", "--summary", longTag},
       "--summary: the tag " + longTag + " has more than 35 characters"},
      {{"--packet", "in", "--uplink", "2:280/1", "--trends", "BBS STATS"},
       "--trends: the tag holds a blank"},
      {{"--packet", "in", "--uplink", "2:280/1", "--trends="},
       "--trends needs the echo tag of the trends"},
      {{"--html", "x.html", "--trends", "STATS"},
       "--tags, --uplink, --from, --password, --summary, --trends and --again go with --packet"},
      {{"--json", "--uplink", "2:280/1"},
       "--tags, --uplink, --from, --password, --summary, --trends and --again go with --packet"},
      {{"--csv", "--again"},
       "--tags, --uplink, --from, --password, --summary, --trends and --again go with --packet"},
      {{"--packet", "in", "--uplink", "2:280/1", "--again=yes"}, "unknown argument '--again=yes'"},
      {{"--packet", "in", "--csv", "--uplink", "2:280/1"},
       "name only one of --json, --csv, --csv-periods, --html FILE and --packet FOLDER"},
      {{"--packets", "in"}, "unknown argument '--packets'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (std::string_view a : c.Arguments) shown += std::string(a) + " ";
    const CommandLine line = ParseCommandLine(c.Arguments);
    EXPECT_EQ(line.Problem, c.Problem) << shown;
    EXPECT_EQ(line.Request,
              c.Problem.empty() ? CommandLineRequest::Export : CommandLineRequest::Wrong)
        << shown;
  }
  const std::vector<std::string_view> all = {
      "--packet=in", "--uplink=2:280/1", "--tags", "t",         "--from",
      "2:280/100.5", "--password",       "PW",     "--summary", "STATS",
      "--trends",    "TRENDS",           "--again"};
  const ExportOptions options = ParseCommandLine(all).Options;
  EXPECT_EQ(options.Format, ExportFormat::Packet);
  EXPECT_EQ(options.PacketFolder, "in");
  EXPECT_EQ(options.Uplink, "2:280/1");
  EXPECT_EQ(options.TagsFile, "t");
  EXPECT_EQ(options.From, "2:280/100.5");
  EXPECT_EQ(options.Password, "PW");
  EXPECT_EQ(options.SummaryTag, "STATS");
  EXPECT_EQ(options.TrendsTag, "TRENDS");
  EXPECT_TRUE(options.TagsFileNamed);
  EXPECT_TRUE(options.Again);
  const std::vector<std::string_view> plain = {"--packet", "in", "--uplink", "2:280/1"};
  const ExportOptions plainOptions = ParseCommandLine(plain).Options;
  EXPECT_EQ(plainOptions.TagsFile, "korvastat.tags");
  EXPECT_FALSE(plainOptions.TagsFileNamed);
  EXPECT_FALSE(plainOptions.Again);
  EXPECT_EQ(plainOptions.From, "");
}

}  // namespace
}  // namespace exporter
