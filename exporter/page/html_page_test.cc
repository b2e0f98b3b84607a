/*
 * Checks the web pages as plain strings, with no file written: the text helpers and the chart
 * first, then the page and link names, then whole index and area pages. The page tests build a
 * small board in memory, take its links from LinksFor and search the returned HTML for exact
 * fragments or count how often a fragment occurs. The links hold one entry for each area, so they
 * are made after the board's areas are in place. Because the fragments are compared byte for byte,
 * a change to the pages' markup, wording or attribute order has to be made here as well.
 */
#include "exporter/page/html_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "exporter/export/export_fields.h"
#include "exporter/export/export_test_support.h"
#include "exporter/page/html_charts.h"
#include "exporter/page/html_pages.h"
#include "exporter/page/html_text.h"

namespace exporter {
namespace {

using test_support::Occurrences;

// Area pages are numbered from 1 and the board's areas from 0, so board.Areas[0] is linked as
// stats-area-1.html and board.Areas[11] as stats-area-12.html. The JSON, CSV, closed period and
// current index links stay empty, and a test that wants one sets it itself.
SiteLinks LinksFor(const BoardTallies& board) {
  return LinksOf(SiteFileNames("stats.html", board.Areas.size()));
}

TEST(EscapeHtmlTest, MarkupCharactersBecomeReferencesControlsBecomeReplacement) {
  struct Case {
    std::string Text, Html;
  };
  // An ampersand is escaped even where it already begins a reference, so text that reads like HTML
  // is shown as it was typed. The expected text of the control byte case is split into two
  // literals because a hex escape takes in every hex digit that follows: the "d" of "del" would
  // otherwise join the \xBD before it.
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

// The page's appenders write what converting and escaping a whole text writes: every
// byte of the code page alone, after plain text and between runs of it, and behind what
// the page holds already.
TEST(HtmlTextTest, AppendedTextIsTheConvertedTextEscaped) {
  std::string all;
  // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    // Built by length and not from a C string, so that byte 0 gives a text of one character and
    // not an empty one.
    const std::string one(1, static_cast<char>(byte));
    // The byte stands alone, between two plain runs, and doubled at the start with one more at the
    // end, which catches an appender that loses or repeats the plain text on either side of an
    // escaped byte.
    for (const std::string& text : {one, "ab" + one + "cd", one + one + "x" + one}) {
      std::string page = "<td>";
      AppendHtmlText(page, text);
      EXPECT_EQ(page, "<td>" + EscapeHtml(Utf8FromCp437(text))) << "byte " << byte;
    }
    // The room a row of the page keeps for each byte is enough.
    EXPECT_LE(HtmlText(one).size(), kMostHtmlBytesPerByte) << "byte " << byte;
    all += one;
  }
  // The 256 bytes in one text, in order, so that each byte is also converted right behind its
  // neighbour.
  EXPECT_EQ(HtmlText(all), EscapeHtml(Utf8FromCp437(all)));
  // Byte 0x81 of code page 437 is a u with diaeresis, two bytes in UTF-8. The conversion comes
  // before the escaping, and neither touches the other's output.
  EXPECT_EQ(HtmlText("M\x81ller & <Co>"), "M\xC3\xBCller &amp; &lt;Co&gt;");
  EXPECT_EQ(NameHtml(""), "(no name)");
  std::string name = "x";
  AppendNameHtml(name, "");
  EXPECT_EQ(name, "x(no name)");
}

TEST(HtmlTextTest, AppendedNumbersAreGroupedAsEverywhere) {
  // The values lie on both sides of the places where a digit or a comma is added, such as 999 and
  // 1000 or 999999 and 1000000, and end with the largest 64-bit number.
  const uint64_t values[] = {0,       1,         9,          10,        999,    1000,
                             1001,    9999,      65535,      100000,    999999, 1000000,
                             4194500, 123456789, 4294967296, UINT64_MAX};
  for (uint64_t value : values) {
    std::string text = "n=";
    AppendGroupedNumber(text, value);
    EXPECT_EQ(text, "n=" + GroupedNumber(value)) << value;
  }
  std::string text;
  AppendGroupedNumber(text, 4194500);
  EXPECT_EQ(text, "4,194,500");
  // The largest value has 20 digits and 6 commas, so the constant must be at least 26.
  EXPECT_LE(GroupedNumber(UINT64_MAX).size(), kMostGroupedNumberBytes);
}

// A width is the value's share of the largest, with one decimal: 50,000 of 100,000 gives 50.0%.
// The share of 1 in 60,000 is below 0.002% and would round to 0.0%, so a value above zero is given
// at least 0.1%, while a true zero keeps 0.0%.
TEST(BarChartTest, BarsScaleToTheLargestValueAndLinksAreKept) {
  const std::string html = BarChart(
      "Messages per area", {{"One", 100000, "x-area-1.html"}, {"Two", 50000, ""}, {"Zero", 0, ""}});
  EXPECT_EQ(Occurrences(html, "</li>"), 3u);
  EXPECT_NE(html.find("width:100.0%"), std::string::npos) << html;  // the largest
  EXPECT_NE(html.find("width:50.0%"), std::string::npos) << html;
  EXPECT_NE(html.find("width:0.0%"), std::string::npos) << html;
  EXPECT_NE(html.find("<span class=\"bv\">100,000</span>"), std::string::npos) << html;
  // Only the entry with a link becomes an anchor; the two with an empty link are drawn without
  // one.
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
  // File names keep their folder and their characters, while links drop the folder and
  // percent-encode what is not plain. An ending counts only in the last part of the path, so
  // "dir.html/stats" has none and its area pages get .html. A name that is nothing but ".html" is
  // taken as a stem, which gives ".html-area-2.html". The ending's own case is kept, as in
  // INDEX-area-2.HTM.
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
    // Areas[1] is the second area, so its file carries the number 2.
    EXPECT_EQ(files.Areas[1], c.SecondArea) << c.Index;
    const SiteLinks links = LinksOf(files);
    EXPECT_EQ(links.Index, c.IndexLink) << c.Index;
    EXPECT_EQ(links.Areas[1], c.SecondLink) << c.Index;
  }
}

TEST(HtmlPageTest, HostileNamesStayTextAndNothingComesFromOutside) {
  const BoardTallies board = test_support::HostileBoard();
  const SiteLinks links = LinksFor(board);
  EXPECT_NE(AreaPage(board, 0, links).find("&lt;img src=x onerror=alert(2)&gt;"),
            std::string::npos);
  for (const std::string& page : {IndexPage(board, links), AreaPage(board, 0, links)}) {
    // An escaped name holds "&lt;script" and does not match, so the count of one is the page's own
    // element alone.
    EXPECT_EQ(Occurrences(page, "<script"), 1u);  // the page's own script
    EXPECT_EQ(Occurrences(page, "<img"), 0u);
    EXPECT_EQ(Occurrences(page, "<b>"), 0u);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Harbour &lt;City&gt; BBS"), std::string::npos);
    for (char c : page) {
      // Where char is signed, the bytes of UTF-8 text above 0x7F are negative and would fail the
      // comparison with 0x20, hence the cast.
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u >= 0x20 || c == '\n') << "control byte " << int{u};
    }
    // The search covers the inline style and script too, so a "//" comment in the page's script
    // would fail here just as an outside address would.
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

TEST(HtmlPageTest, IndexListsEveryAreaByTitleUnderAJumpListAndCountsPeople) {
  // Twelve areas; "Joe Miller" writes in three of them under two spellings.
  std::vector<AreaTallies> areas;
  for (uint16_t k = 0; k < 12; ++k) {
    // Area k has 100 + k messages by Joe Miller and one by a poster of its own. The spelling of
    // Joe Miller changes with even and odd k, and the page must still count one person.
    areas.push_back(test_support::Area(
        "Area" + std::to_string(k), static_cast<uint16_t>(k + 1),
        {test_support::Poster(k % 2 == 0 ? "Joe Miller" : "JOE MILLER", "", 100 + k, 1),
         test_support::Poster("Poster " + std::to_string(k), "", 1, 1)}));
  }
  // Only the titles change, and the areas keep their places. The page numbers in the links
  // therefore still follow the board's order while the rows follow the titles: "Apple & Pear" is
  // listed first but links stats-area-2.html.
  areas[0].Title = "zebra talk";
  areas[1].Title = "Apple & Pear";
  areas[2].Title = "2nd hand";
  areas[3].Title = "apples";
  areas[4].Posters.clear();
  // The total is a field of its own and does not follow the posters, so it is cleared by hand.
  // Without area 4 the board has 1,278 - 105 = 1,173 messages, and its people are Joe Miller and
  // eleven others, the 12 of the description.
  areas[4].MessageTotal = 0;
  areas[4].PeriodStart = 0;
  BoardTallies board = test_support::Board(std::move(areas));
  const std::string page = IndexPage(board, LinksFor(board));
  EXPECT_NE(page.find("<meta name=\"description\" content=\"Message statistics of Harbour "
                      "&lt;City&gt; BBS (2:280/100 \xC2\xB7 Harbour City, ZH \xC2\xB7 operator "
                      "Pieter Bakker): 1,173 messages by 12 people in 12 areas, in the report "
                      "period from 2026-12-01 to 2026-12-20.\">"),
            std::string::npos);
  // By title, without regard to case, a title that starts with no letter last; the jump
  // list names each first letter once and links its first row.
  const size_t apple = page.find(">Apple &amp; Pear</a>"), apples = page.find(">apples</a>"),
               area5 = page.find(">Area5</a>"), zebra = page.find(">zebra talk</a>"),
               second = page.find(">2nd hand</a>");
  // A missing title gives npos, the largest size_t, which is less than nothing. Once the last
  // title is known to be found, the chain of comparisons below also proves that the four before it
  // were.
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(apple, apples);
  EXPECT_LT(apples, area5);
  EXPECT_LT(area5, zebra);
  EXPECT_LT(zebra, second);
  EXPECT_NE(page.find("<ul class=\"jump\"><li><a href=\"#areas-A\">A</a></li><li><a "
                      "href=\"#areas-Z\">Z</a></li><li><a href=\"#areas-other\">#</a></li></ul>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr id=\"areas-A\"><td><a href=\"stats-area-2.html\">Apple &amp; Pear"),
            std::string::npos);
  EXPECT_NE(page.find("<tr id=\"areas-other\"><td><a href=\"stats-area-3.html\">2nd hand"),
            std::string::npos);
  // Area11 has 111 + 1 = 112 messages, and its top poster is named in the spelling used in that
  // area.
  EXPECT_NE(page.find("<td><a href=\"stats-area-12.html\">Area11</a></td><td class=\"n\">112</td>"
                      "<td class=\"n\">2</td><td>JOE MILLER</td><td>counted since"),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"stats-area-5.html\">Area4</a></td><td class=\"n\">0</td><td "
                      "class=\"n\">0</td><td></td><td>not counted yet in this period</td>"),
            std::string::npos);
  EXPECT_EQ(Occurrences(page, "<tr id=\""), 3u);
  EXPECT_EQ(Occurrences(page, "<tr"), 13u);  // the heading row and one an area
  // The chart shows the ten busiest, most messages first.
  EXPECT_EQ(Occurrences(page, "</li>"), 10u + 3u);  // ten bars, three letters
  EXPECT_LT(page.find("<span class=\"bl\" title=\"Area11\">"),
            page.find("<span class=\"bl\" title=\"Area10\">"));
  // Eleven areas have messages, so the chart also leaves out the least busy of them, area 0 with
  // 101.
  EXPECT_EQ(Occurrences(page, "title=\"Area4\">"), 0u);  // no messages, not among the ten
  // The period with its explanation once, the filter's script and its room.
  EXPECT_EQ(Occurrences(page, "class=\"period\""), 1u);
  EXPECT_NE(page.find("own tally start"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "<script"), 1u);
  EXPECT_NE(page.find("<div class=\"filter\"></div>"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "table class=\"sortable\""), 0u);
}

TEST(HtmlPageTest, AJumpListOfALetterWithManyAreasLeadsToEveryRunOfTwenty) {
  // 45 areas whose titles all start with E, and one with B.
  std::vector<AreaTallies> areas;
  for (uint16_t k = 1; k <= 45; ++k) {
    char title[16];
    // The number is padded to three digits so that the order by title is the order by number;
    // unpadded, Echo10 would come before Echo2.
    std::snprintf(title, sizeof title, "Echo%03u", static_cast<unsigned>(k));
    areas.push_back(test_support::Area(title, k, {}));
  }
  // Added last, as area 46, yet its letter leads the jump list, which follows the sorted rows.
  areas.push_back(test_support::Area("Bits", 46, {}));
  const BoardTallies board = test_support::Board(std::move(areas));
  const std::string page = IndexPage(board, LinksFor(board));
  // A letter with few areas is shown as the letter. The 45 under E are split at rows 1, 21 and 41,
  // and each entry shows the title its run starts with; the first run keeps the plain anchor and
  // the later ones add -2 and -3.
  EXPECT_NE(page.find("<ul class=\"jump\"><li><a href=\"#areas-B\">B</a></li><li><a "
                      "href=\"#areas-E\">Echo001</a></li><li><a href=\"#areas-E-2\">Echo021</a>"
                      "</li><li><a href=\"#areas-E-3\">Echo041</a></li></ul>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr id=\"areas-E-2\"><td><a href=\"stats-area-21.html\">Echo021</a>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr id=\"areas-E-3\"><td><a href=\"stats-area-41.html\">Echo041</a>"),
            std::string::npos);
  // One anchor row for B and three for E.
  EXPECT_EQ(Occurrences(page, "<tr id=\""), 4u);
}

TEST(HtmlPageTest, TheBoardsTopPostersNameTheirFirstFiveAreas) {
  std::vector<AreaTallies> areas;
  for (uint16_t k = 1; k <= 7; ++k)
    areas.push_back(test_support::Area("Area" + std::to_string(k), k, {}));
  // The posters' lists below hold area names, and the page shows the title of the area with that
  // name, so "Area3" must come out as this title, escaped.
  areas[2].Title = "Third <3>";
  BoardTallies board = test_support::Board(std::move(areas));
  // Seven areas for the first poster: five are named in the order given here, and the remaining
  // two become "and 2 more".
  board.Trend.TopPosters = {
      {"Joe Miller", 1234, {"Area3", "Area1", "Area2", "Area4", "Area5", "Area6", "Area7"}},
      {"", 3, {"Area7", "Gone"}}};
  const std::string page = IndexPage(board, LinksFor(board));
  const auto rows = test_support::TableRows(page, "board-top");
  // An assertion that ends the test, since the lines below index both rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Joe Miller", "1,234",
                                               "Third &lt;3&gt;, Area1, Area2, Area4, Area5 and "
                                               "2 more"}));
  // An area no longer on the board is named as the history has it.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "(no name)", "3", "Area7, Gone"}));
}

// The quiet areas link their pages; one the list no longer has is named as the history
// has it, and the heading says how many periods make an area quiet.
TEST(HtmlPageTest, QuietAreasAreListedUnderTheirPeriodCount) {
  BoardTallies board =
      test_support::Board({test_support::Area("Busy", 1, {test_support::Poster("Joe", "", 3, 3)}),
                           test_support::Area("Calm", 2, {})});
  // "Gone<" matches no area of the board. It still counts in the heading's 2, and is escaped but
  // not linked.
  board.Trend.QuietAreas = {"Calm", "Gone<"};
  const std::string page = IndexPage(board, LinksFor(board));
  // kQuietAreaPeriods, in words.
  const std::string heading = "<h2>Areas without a message for three periods: 2</h2>";
  EXPECT_NE(page.find("<section id=\"quiet-areas\">\n" + heading +
                      "\n<ul class=\"names\"><li><a href=\"stats-area-2.html\">" +
                      HtmlText(board.Areas[1].Title) + "</a></li><li>Gone&lt;</li></ul>"),
            std::string::npos)
      << page;
  // With no quiet area the whole section is left out, heading included.
  board.Trend.QuietAreas.clear();
  EXPECT_EQ(IndexPage(board, LinksFor(board)).find("quiet-areas"), std::string::npos);
}

TEST(HtmlPageTest, PagesLinkTheJsonAndCsvOnlyWhenTheyAreThere) {
  const BoardTallies board =
      test_support::Board({test_support::Area("Busy", 1, {test_support::Poster("Joe", "", 3, 3)})});
  struct Case {
    std::string Label, Json, Csv, Shown;
  };
  // The links arrive already made safe for a URL, so "st%20ats.csv" must appear unchanged;
  // encoding it again would turn its % into %25.
  const Case cases[] = {
      {"neither", "", "", ""},
      {"both", "stats.json", "stats.csv",
       "The board's figures as <a href=\"stats.json\">JSON</a> and <a "
       "href=\"stats.csv\">CSV</a>."},
      {"JSON alone", "stats.json", "", "The board's figures as <a href=\"stats.json\">JSON</a>."},
      {"CSV alone", "", "st%20ats.csv", "The board's figures as <a href=\"st%20ats.csv\">CSV</a>."},
  };
  for (const Case& c : cases) {
    SiteLinks links = LinksFor(board);
    links.Json = c.Json;
    links.Csv = c.Csv;
    for (const std::string& page : {IndexPage(board, links), AreaPage(board, 0, links)}) {
      if (c.Shown.empty()) {
        EXPECT_EQ(Occurrences(page, "The board's figures"), 0u) << c.Label;
      } else {
        EXPECT_NE(page.find(c.Shown), std::string::npos) << c.Label;
      }
    }
  }
}

TEST(HtmlPageTest, AreaPageHasTheFullTableSortedByRankFromTheStart) {
  std::vector<shared::PosterRecord> many;
  // The message counts fall from 2,000 to 1,989, so rank k + 1 belongs to Author k and the
  // expected order is free of ties.
  for (uint16_t k = 0; k < 12; ++k)
    many.push_back(test_support::Poster("Author " + std::to_string(k), "2:280/" + std::to_string(k),
                                        static_cast<uint16_t>(2000 - k), 5000));
  many.push_back(test_support::Poster("", "2:280/99", 1, 1));
  const BoardTallies board = test_support::Board({test_support::Area("Busy", 1, many)});
  const std::string page = AreaPage(board, 0, LinksFor(board));
  EXPECT_EQ(Occurrences(page, "<tr><td class=\"n\">"), 13u);
  // Author 11 wrote 2000 - 11 = 1,989 messages in 5,000 blocks, and 5,000 / 1,989 gives the 2.51
  // blocks a message.
  EXPECT_NE(page.find("<tr><td class=\"n\">12</td><td class=\"nm\">Author 11</td><td class=\"n\">"
                      "1,989</td><td class=\"ad\">2:280/11</td><td class=\"n\">5,000</td>"
                      "<td class=\"n\">2.51</td><td class=\"n\">641</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<td class=\"nm\">(no name)</td>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Busy</h1>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"stats.html\">Harbour &lt;City&gt; BBS</a>"), std::string::npos);
  // The table has 13 rows but the chart stops at kTopPosters. The count also shows that the page
  // has no other list items.
  EXPECT_EQ(Occurrences(page, "</li>"), 10u);
  // The rank's heading says the order; no other heading claims one.
  EXPECT_NE(page.find("<th class=\"n\" scope=\"col\" aria-sort=\"ascending\"><span "
                      "class=\"h\">#</span></th>"),
            std::string::npos);
  EXPECT_EQ(Occurrences(page, "aria-sort=\""), 1u);
  // Every column but the rank and the name is explained; the period said once, briefly.
  for (std::string_view column : {"Messages", "Address", "Text blocks", "Blocks/msg", "Avg. size"})
    EXPECT_NE(page.find("<dt>" + std::string(column) + "</dt><dd>"), std::string::npos) << column;
  EXPECT_EQ(Occurrences(page, "class=\"period\""), 1u);
  // The longer explanation of the period belongs to the index, whose test looks for the same
  // words.
  EXPECT_EQ(Occurrences(page, "own tally start"), 0u);
  EXPECT_NE(page.find("13 posters"), std::string::npos);
}

TEST(HtmlPageTest, AreaPagesLinkTheAreasBeforeAndAfterAndCarryAScriptOnlyForATable) {
  const BoardTallies board =
      test_support::Board({test_support::Area("First", 1, {test_support::Poster("Joe", "", 3, 3)}),
                           test_support::Area("Middle", 2, {}),
                           test_support::Area("Last", 3, {test_support::Poster("Ann", "", 1, 1)})});
  const SiteLinks links = LinksFor(board);
  struct Case {
    size_t Index;
    std::string Previous, Next;
    size_t Scripts;
  };
  // The neighbours follow the board's order and do not wrap around: the first area has no previous
  // link and the last no next one. Middle has no posters, hence no table to sort and no script.
  const Case cases[] = {
      {0, "", "<a href=\"stats-area-2.html\" rel=\"next\">Middle \xE2\x86\x92</a>", 1},
      {1, "<a href=\"stats-area-1.html\" rel=\"prev\">\xE2\x86\x90 First</a>",
       "<a href=\"stats-area-3.html\" rel=\"next\">Last \xE2\x86\x92</a>", 0},
      {2, "<a href=\"stats-area-2.html\" rel=\"prev\">\xE2\x86\x90 Middle</a>", "", 1},
  };
  for (const Case& c : cases) {
    const std::string page = AreaPage(board, c.Index, links);
    // Counting the attribute catches a link to a wrong neighbour at either end, where there is no
    // expected text to search for.
    EXPECT_EQ(Occurrences(page, "rel=\"prev\""), c.Previous.empty() ? 0u : 1u) << c.Index;
    EXPECT_EQ(Occurrences(page, "rel=\"next\""), c.Next.empty() ? 0u : 1u) << c.Index;
    if (!c.Previous.empty()) {
      EXPECT_NE(page.find(c.Previous), std::string::npos) << c.Index;
    }
    if (!c.Next.empty()) {
      EXPECT_NE(page.find(c.Next), std::string::npos) << c.Index;
    }
    EXPECT_NE(page.find("<a href=\"stats.html\">All areas of Harbour &lt;City&gt; BBS</a>"),
              std::string::npos);
    EXPECT_EQ(Occurrences(page, "<script"), c.Scripts) << c.Index;
  }
}

}  // namespace
}  // namespace exporter
