#include "exporter/page/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "exporter/export/export_test_support.h"
#include "exporter/page/html_charts.h"
#include "exporter/page/html_pages.h"
#include "exporter/page/html_text.h"

namespace exporter {
namespace {

size_t Occurrences(const std::string& text, std::string_view piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

SiteLinks LinksFor(const BoardTallies& board) {
  return LinksOf(SiteFileNames("stats.html", board.Areas.size()));
}

TEST(EscapeHtmlTest, MarkupCharactersBecomeReferencesControlsBecomeReplacement) {
  struct Case {
    std::string Text, Html;
  };
  const Case cases[] = {
      {"Joe Miller", "Joe Miller"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a & b", "a &amp; b"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"&amp;", "&amp;amp;"},
      {"tab\tdel\x7F",
       "tab\xEF\xBF\xBD"
       "del\xEF\xBF\xBD"},
      {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeHtml(c.Text), c.Html) << c.Text;
}

TEST(BarChartTest, BarsScaleToTheLargestValueAndLinksAreKept) {
  const std::string html = BarChart(
      "Messages per area", {{"One", 100000, "x-area-1.html"}, {"Two", 50000, ""}, {"Zero", 0, ""}});
  EXPECT_EQ(Occurrences(html, "</li>"), 3u);
  EXPECT_NE(html.find("width:100.0%"), std::string::npos) << html;  // the largest
  EXPECT_NE(html.find("width:50.0%"), std::string::npos) << html;
  EXPECT_NE(html.find("width:0.0%"), std::string::npos) << html;
  EXPECT_NE(html.find("<span class=\"bv\">100,000</span>"), std::string::npos) << html;
  EXPECT_EQ(Occurrences(html, "<a class=\"row\" href=\"x-area-1.html\">"), 1u);
  EXPECT_EQ(Occurrences(html, "<a "), 1u);
  EXPECT_EQ(BarChart("none", {}), "");
  // A value far below the largest still shows.
  EXPECT_NE(BarChart("c", {{"big", 60000, ""}, {"small", 1, ""}}).find("width:0.1%"),
            std::string::npos);
}

TEST(SiteFilesTest, AreaPagesBesideTheIndexAndLinksSafeForAnyName) {
  struct Case {
    std::string Index, SecondArea, IndexLink, SecondLink;
  };
  const Case cases[] = {
      {"stats.html", "stats-area-2.html", "stats.html", "stats-area-2.html"},
      {"/var/www/bbs/INDEX.HTM", "/var/www/bbs/INDEX-area-2.HTM", "INDEX.HTM", "INDEX-area-2.HTM"},
      {"C:\\WWW\\page", "C:\\WWW\\page-area-2.html", "page", "page-area-2.html"},
      {"dir.html/stats", "dir.html/stats-area-2.html", "stats", "stats-area-2.html"},
      {"a b#?%\"<.html", "a b#?%\"<-area-2.html", "a%20b%23%3F%25%22%3C.html",
       "a%20b%23%3F%25%22%3C-area-2.html"},
      {".html", ".html-area-2.html", ".html", ".html-area-2.html"},
  };
  for (const Case& c : cases) {
    const SiteFiles files = SiteFileNames(c.Index, 3);
    ASSERT_EQ(files.Areas.size(), 3u);
    EXPECT_EQ(files.Index, c.Index);
    EXPECT_EQ(files.Areas[1], c.SecondArea) << c.Index;
    const SiteLinks links = LinksOf(files);
    EXPECT_EQ(links.Index, c.IndexLink) << c.Index;
    EXPECT_EQ(links.Areas[1], c.SecondLink) << c.Index;
  }
}

TEST(HtmlPageTest, HostileNamesStayTextAndNothingComesFromOutside) {
  const BoardTallies board = test_support::HostileBoard();
  const SiteLinks links = LinksFor(board);
  for (const std::string& page : {IndexPage(board, links), AreaPage(board, 0, links)}) {
    EXPECT_EQ(Occurrences(page, "<script"), 1u);  // the page's own sort script
    EXPECT_EQ(Occurrences(page, "<img"), 0u);
    EXPECT_EQ(Occurrences(page, "<b>"), 0u);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(2)&gt;"), std::string::npos);
    EXPECT_NE(page.find("Harbour &lt;City&gt; BBS"), std::string::npos);
    for (char c : page) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u >= 0x20 || c == '\n') << "control byte " << int{u};
    }
    for (std::string_view outside : {"http:", "https:", "src=\"", "url(", "@import", "//"})
      EXPECT_EQ(Occurrences(page, outside), 0u) << outside;
    EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<meta name=\"description\" content=\"Message statistics of "),
              std::string::npos);
    EXPECT_NE(page.find("<time datetime=\"2026-12-20T03:15:02+01:00\">2026-12-20 03:15 CET "
                        "(UTC+01:00)</time>"),
              std::string::npos);
  }
}

TEST(HtmlPageTest, IndexHasEveryAreaWithItsTopFiveAndLinksToItsPage) {
  std::vector<shared::PosterRecord> many;
  for (uint16_t k = 0; k < 12; ++k)
    many.push_back(test_support::Poster("Author " + std::to_string(k), "",
                                        static_cast<uint16_t>(2000 - k), 1));
  BoardTallies board = test_support::Board(
      {test_support::Area("Busy", 1, many), test_support::Area("Quiet", 2, {})});
  board.Areas[0].Title = "Busy & Loud";
  board.Areas[1].PeriodStart = 0;
  const std::string page = IndexPage(board, LinksFor(board));
  EXPECT_NE(page.find("<meta name=\"description\" content=\"Message statistics of Harbour "
                      "&lt;City&gt; BBS (2:280/100 \xC2\xB7 Harbour City, ZH \xC2\xB7 operator "
                      "Pieter Bakker): 23,934 messages in 2 areas, 12 authors listed, in the "
                      "report period from 2026-12-01 to 2026-12-20.\">"),
            std::string::npos);
  EXPECT_NE(page.find("<h3><a href=\"stats-area-1.html\">Busy &amp; Loud</a></h3>"),
            std::string::npos);
  EXPECT_NE(page.find("<h3><a href=\"stats-area-2.html\">Quiet</a></h3>"), std::string::npos);
  EXPECT_NE(page.find("Board 1 \xC2\xB7 23,934 messages by 12 authors \xC2\xB7 counted since "
                      "<time datetime=\"2026-12-01\">2026-12-01</time>"),
            std::string::npos);
  EXPECT_NE(page.find("not counted yet in this period"), std::string::npos);
  EXPECT_NE(page.find("No messages in this period."), std::string::npos);
  EXPECT_NE(page.find("Report period from <time datetime=\"2026-12-01\">"), std::string::npos);
  // 2 bars in the overview, 5 in Busy's top list; no table on the index.
  EXPECT_EQ(Occurrences(page, "</li>"), 7u);
  EXPECT_EQ(Occurrences(page, "<table"), 0u);
  EXPECT_NE(page.find("<span class=\"bl\">Author 4</span>"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "Author 5<"), 0u);  // 6th, not in the top list
}

TEST(HtmlPageTest, AreaPageHasTheFullTableInGroupedNumbers) {
  std::vector<shared::PosterRecord> many;
  for (uint16_t k = 0; k < 12; ++k)
    many.push_back(test_support::Poster("Author " + std::to_string(k), "2:280/" + std::to_string(k),
                                        static_cast<uint16_t>(2000 - k), 5000));
  const BoardTallies board = test_support::Board({test_support::Area("Busy", 1, many)});
  const std::string page = AreaPage(board, 0, LinksFor(board));
  EXPECT_EQ(Occurrences(page, "<tr><td class=\"n\">"), 12u);
  EXPECT_NE(page.find("<tr><td class=\"n\">12</td><td class=\"nm\">Author 11</td><td class=\"n\">"
                      "1,989</td><td class=\"ad\">2:280/11</td><td class=\"n\">5,000</td>"
                      "<td class=\"n\">2.51</td><td class=\"n\">641</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<h1>Busy</h1>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"stats.html\">Harbour &lt;City&gt; BBS</a>"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "</li>"), 10u);
}

}  // namespace
}  // namespace exporter
