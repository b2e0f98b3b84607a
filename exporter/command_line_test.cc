#include "exporter/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exporter {
namespace {

TEST(CommandLineTest, OneFormOrHelpOrVersionElseWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> Arguments;
    CommandLineRequest Request;
    ExportFormat Format;
    std::string HtmlFile;
    std::string Problem;
  };
  using R = CommandLineRequest;
  using F = ExportFormat;
  const Case cases[] = {
      {{"--json"}, R::Export, F::Json, "", ""},
      {{"--csv"}, R::Export, F::Csv, "", ""},
      {{"--html", "/srv/www/stats.html"}, R::Export, F::Html, "/srv/www/stats.html", ""},
      {{"--html=stats.html"}, R::Export, F::Html, "stats.html", ""},
      {{"--html", "--json"}, R::Export, F::Html, "--json", ""},  // the value, taken as given
      {{"--csv", "--help"}, R::Help, F::Json, "", ""},
      {{"--bogus", "--version"}, R::Version, F::Json, "", ""},
      {{"--help", "--version"}, R::Help, F::Json, "", ""},
      {{}, R::Wrong, F::Json, "", "name one of --json, --csv, --html FILE and --packet FOLDER"},
      {{"--json", "--csv"}, R::Wrong, F::Json, "", "name only one of --json, --csv, --html FILE and --packet FOLDER"},
      {{"--json", "--json"}, R::Wrong, F::Json, "", "name only one of --json, --csv, --html FILE and --packet FOLDER"},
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

}  // namespace
}  // namespace exporter
