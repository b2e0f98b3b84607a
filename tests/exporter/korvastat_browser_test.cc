// korvastat's pages opened in a real browser (headless Chromium): the DOM of the index
// holds every area with its total and top posters, each area's page every poster, no
// hostile name became an element, the tables sort, and no page logs to the console.
// (tests/exporter/page_check.mjs holds the pages to their layout, accessibility and
// speed in the same browser.)
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvastat_test::ParseExport;
using BrowserRun = korvastat_test::Run;
using korvastat_test::RunKorvastat;
using nlohmann::json;

fs::path FindChromium() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const fs::path candidate = fs::path(folder) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return {};
}

// One headless browser run over `page` with its own profile; `extra` picks what it does.
BrowserRun Browse(const fs::path& page, const std::vector<std::string>& extra) {
  const fs::path profile = page.parent_path() / "browser-profile";
  std::vector<std::string> arguments = {FindChromium().string(),
                                        "--headless",
                                        "--no-sandbox",
                                        "--disable-gpu",
                                        "--no-first-run",
                                        "--disable-extensions",
                                        "--hide-scrollbars",
                                        "--user-data-dir=" + profile.string(),
                                        "--enable-logging=stderr",
                                        "--v=0"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back("file://" + page.string());
  BrowserRun run = korvastat_test::RunKeepingErrors(
      "/usr/bin/timeout",
      [&] {
        std::vector<std::string> all = {"120"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
      }(),
      page.parent_path());
  fs::remove_all(profile);
  return run;
}

// What the page's script said on the console (errors, uncaught exceptions, logs).
std::string ConsoleLines(const std::string& browserErrors) {
  std::string lines;
  std::stringstream in(browserErrors);
  for (std::string line; std::getline(in, line);)
    if (line.find(":CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos)
      lines += line + "\n";
  return lines;
}

// Text as the DOM serializer writes it inside an element.
std::string DomText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

class KorvastatBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindChromium().empty())
      GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it); page not opened";
  }
  // The demo board counted by KORVANEX and its page written into `folder`/stats.html.
  static fs::path DemoPage(const fs::path& folder) {
    fixture::WriteDemoBoard(folder);
    EXPECT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
    const fs::path page = folder / "stats.html";
    EXPECT_EQ(RunKorvastat({"--html", page.string()}, folder).ExitCode, 0);
    return page;
  }
};

TEST_F(KorvastatBrowserTest, DemoPagesShowEveryAreaItsTopPostersAndAllItsPosters) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat");
  const fs::path page = DemoPage(folder);
  const json document = ParseExport(RunKorvastat({"--json"}, folder).Out);

  const BrowserRun dom = Browse(page, {"--dump-dom"});
  ASSERT_EQ(dom.ExitCode, 0) << dom.Err;
  EXPECT_EQ(ConsoleLines(dom.Err), "");
  EXPECT_NE(dom.Out.find("<h1>Demo Board</h1>"), std::string::npos);
  ASSERT_EQ(document["areas"].size(), 5u);
  for (size_t number = 1; number <= document["areas"].size(); ++number) {
    const json& area = document["areas"][number - 1];
    const std::string title = DomText(area["title"]);
    const std::string link = "stats-area-" + std::to_string(number) + ".html";
    const json& posters = area["posters"];
    // The table of areas has its row with its totals and top poster, linked to its page.
    EXPECT_NE(
        dom.Out.find("<td><a href=\"" + link + "\">" + title + "</a></td><td class=\"n\">" +
                     std::to_string(area["messages"].get<int64_t>()) + "</td><td class=\"n\">" +
                     std::to_string(area["posterCount"].get<int64_t>()) + "</td><td>" +
                     (posters.empty() ? "" : DomText(posters[0]["name"])) + "</td>"),
        std::string::npos)
        << title;
    // The chart of the busiest areas (all five of them here) links each to its page.
    EXPECT_NE(dom.Out.find("<a class=\"row\" href=\"" + link + "\"><span class=\"bl\" title=\"" +
                           title + "\">" + title + "</span>"),
              std::string::npos)
        << title;
    // Every poster of the area is on its page, reached by the plain link.
    const BrowserRun areaDom = Browse(folder / link, {"--dump-dom"});
    ASSERT_EQ(areaDom.ExitCode, 0) << areaDom.Err;
    EXPECT_EQ(ConsoleLines(areaDom.Err), "");
    EXPECT_NE(areaDom.Out.find("<h1>" + title + "</h1>"), std::string::npos) << title;
    for (const json& poster : posters) {
      EXPECT_NE(areaDom.Out.find("<td class=\"nm\">" + DomText(poster["name"]) + "</td>"),
                std::string::npos)
          << poster["name"];
    }
    if (!posters.empty()) {  // the sort script has put a button into every heading
      EXPECT_EQ(
          Occurrences(areaDom.Out, "scope=\"col\"><button type=\"button\"><span class=\"h\">"), 6u);
      EXPECT_EQ(Occurrences(areaDom.Out, "aria-sort=\"ascending\"><button type=\"button\">"), 1u);
    }
  }
  fs::remove_all(folder);
}

TEST_F(KorvastatBrowserTest, HostileNamesStayTextInTheBrowser) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat");
  fixture::WriteTestFolder(folder, fixture::TestConfig("<b>Bold</b> BBS"), {},
                           {{1, "Hostile <i>x</i>"}});
  fixture::WriteTallyFile(folder / "data" / "HOSTILEI.DAT", 740390,
                          {{"<script>alert(1)</script>", "2:280/1", 9, 9},
                           {"<img src=x onerror=alert(2)>", "\"><svg onload=alert(3)>", 5, 5},
                           {"Ctl\x01\x07\x1B[31m\r\n</td></tr>", "", 3, 3}});
  const fs::path page = folder / "stats.html";
  ASSERT_EQ(RunKorvastat({"--html", page.string()}, folder).ExitCode, 0);
  for (const fs::path& shown : {page, folder / "stats-area-1.html"}) {
    const BrowserRun dom = Browse(shown, {"--dump-dom"});
    ASSERT_EQ(dom.ExitCode, 0) << dom.Err;
    EXPECT_EQ(ConsoleLines(dom.Err), "");
    EXPECT_EQ(Occurrences(dom.Out, "<script"), 1u);  // the page's own
    EXPECT_EQ(Occurrences(dom.Out, "<img"), 0u);
    EXPECT_EQ(Occurrences(dom.Out, "<b>"), 0u);
    EXPECT_EQ(Occurrences(dom.Out, "<i>"), 0u);
    EXPECT_EQ(Occurrences(dom.Out, "<svg onload"), 0u);
    EXPECT_NE(dom.Out.find("&lt;script&gt;alert(1)&lt;/script&gt;</"), std::string::npos);
    EXPECT_NE(dom.Out.find("&lt;b&gt;Bold&lt;/b&gt; BBS"), std::string::npos);
    EXPECT_NE(dom.Out.find("Hostile &lt;i&gt;x&lt;/i&gt;"), std::string::npos);
  }
  const BrowserRun dom = Browse(folder / "stats-area-1.html", {"--dump-dom"});
  EXPECT_NE(dom.Out.find("<td class=\"nm\">&lt;script&gt;alert(1)&lt;/script&gt;</td>"),
            std::string::npos);
  EXPECT_NE(dom.Out.find("&lt;img src=x onerror=alert(2)&gt;</span>"), std::string::npos);
  // The control bytes show as the PC's glyphs; the fake cell end stays in its cell.
  EXPECT_NE(dom.Out.find("<td class=\"nm\">Ctl\xE2\x98\xBA\xE2\x80\xA2\xE2\x86\x90[31m"
                         "\xE2\x99\xAA\xE2\x97\x99&lt;/td&gt;&lt;/tr&gt;</td>"),
            std::string::npos);
  EXPECT_EQ(Occurrences(dom.Out, "<tr><td class=\"n\">"), 3u);
  fs::remove_all(folder);
}

// A copy of the page with a few clicks behind it; their results land in attributes.
TEST_F(KorvastatBrowserTest, TablesSortByTheClickedColumn) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat");
  DemoPage(folder);
  std::string html = suite_test::TextOf(suite_test::ReadBytes(folder / "stats-area-1.html"));
  const std::string clicks = R"(<script>
var table = document.querySelector('table.sortable');
function column(n) {
  return Array.prototype.map.call(table.tBodies[0].rows, function (r) {
    return r.cells[n].textContent; }).join('|');
}
function click(n) { table.tHead.rows[0].cells[n].querySelector('button').click(); }
document.body.setAttribute('data-before', column(2));
click(2); document.body.setAttribute('data-messages-down', column(2));
click(2); document.body.setAttribute('data-messages-up', column(2));
click(1); document.body.setAttribute('data-names-up', column(1));
click(1); document.body.setAttribute('data-names-down', column(1));
</script>
)";
  html.insert(html.rfind("</body>"), clicks);
  const fs::path clicked = folder / "clicked.html";
  fixture::WriteBytes(clicked, suite_test::BytesOf(html));
  const BrowserRun dom = Browse(clicked, {"--dump-dom"});
  ASSERT_EQ(dom.ExitCode, 0) << dom.Err;
  EXPECT_EQ(ConsoleLines(dom.Err), "");
  auto attribute = [&](const std::string& name) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(dom.Out, match, std::regex(name + "=\"([^\"]*)\""))) << name;
    std::vector<std::string> items;
    std::stringstream in(match[1].str());
    for (std::string item; std::getline(in, item, '|');) items.push_back(item);
    return items;
  };
  auto numbers = [](const std::vector<std::string>& items) {
    std::vector<int> values;
    for (const std::string& item : items) values.push_back(std::stoi(item));
    return values;
  };
  const std::vector<int> before = numbers(attribute("data-before"));
  std::vector<int> up = numbers(attribute("data-messages-up"));
  std::vector<int> down = numbers(attribute("data-messages-down"));
  ASSERT_GT(before.size(), 10u);
  EXPECT_TRUE(std::is_sorted(before.rbegin(), before.rend()));  // the report's order
  // The first click on a number column sorts it largest first, the second reverses.
  EXPECT_EQ(down, before);
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  EXPECT_NE(up, before);
  std::sort(up.begin(), up.end());
  std::vector<int> all = before;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(up, all);
  const std::vector<std::string> namesUp = attribute("data-names-up");
  std::vector<std::string> namesDown = attribute("data-names-down");
  ASSERT_EQ(namesUp.size(), before.size());
  for (size_t k = 1; k < namesUp.size(); ++k) {
    EXPECT_LE(std::tolower(namesUp[k - 1][0]), std::tolower(namesUp[k][0]))
        << namesUp[k - 1] << " before " << namesUp[k];
  }
  std::reverse(namesDown.begin(), namesDown.end());
  EXPECT_EQ(namesDown, namesUp);
  fs::remove_all(folder);
}

}  // namespace
