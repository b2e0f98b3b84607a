#include "exporter/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "exporter/export_test_support.h"
#include "exporter/html_charts.h"
#include "exporter/html_text.h"

namespace exporter {
namespace {

size_t Occurrences(const std::string& text, std::string_view piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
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
      {"tab\tdel\x7F", "tab\xEF\xBF\xBD" "del\xEF\xBF\xBD"},
      {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeHtml(c.Text), c.Html) << c.Text;
}

TEST(ShortHtmlTextTest, CutByCharactersOfTheCodePageNotByUtf8Bytes) {
  EXPECT_EQ(ShortHtmlText("Short", 24), "Short");
  EXPECT_EQ(ShortHtmlText("\x81\x81\x81\x81", 4), "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC");
  EXPECT_EQ(ShortHtmlText("\x81\x81\x81\x81\x81", 4), "\xC3\xBC\xC3\xBC\xC3\xBC\xE2\x80\xA6");
  EXPECT_EQ(ShortHtmlText("<<<<<", 3), "&lt;&lt;\xE2\x80\xA6");
}

TEST(BarChartTest, BarsScaleToTheLargestValueAndLinksAreKept) {
  const std::string svg =
      BarChart("Messages per area", {{"One", 100, "#area-1"}, {"Two", 50, ""}, {"Zero", 0, ""}});
  EXPECT_EQ(Occurrences(svg, "<rect "), 3u);
  EXPECT_NE(svg.find("width=\"250\""), std::string::npos) << svg;  // the largest
  EXPECT_NE(svg.find("width=\"125\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("width=\"0\""), std::string::npos) << svg;
  EXPECT_EQ(Occurrences(svg, "<a href=\"#area-1\">"), 1u);
  EXPECT_EQ(BarChart("none", {}), "");
  // A value far below the largest still shows.
  EXPECT_NE(BarChart("c", {{"big", 60000, ""}, {"small", 1, ""}}).find("width=\"1\""),
            std::string::npos);
}

TEST(HtmlPageTest, HostileNamesStayTextAndNothingComesFromOutside) {
  const std::string page = HtmlPage(test_support::HostileBoard());
  EXPECT_EQ(Occurrences(page, "<script"), 1u);  // the page's own sort script
  EXPECT_EQ(Occurrences(page, "<img"), 0u);
  EXPECT_EQ(Occurrences(page, "<b>"), 0u);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(2)&gt;"), std::string::npos);
  EXPECT_NE(page.find("<h1>Harbour &lt;City&gt; BBS</h1>"), std::string::npos);
  for (char c : page) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u >= 0x20 || c == '\n') << "control byte " << int{u};
  }
  for (std::string_view outside : {"http:", "https:", "src=\"", "url(", "@import", "//"}) {
    EXPECT_EQ(Occurrences(page, outside), 0u) << outside;
  }
  EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
}

TEST(HtmlPageTest, EveryAreaHasItsSectionTopTenChartAndFullTable) {
  std::vector<reporter::PosterRecord> many;
  for (uint16_t k = 0; k < 12; ++k)
    many.push_back(
        test_support::Poster("Author " + std::to_string(k), "", static_cast<uint16_t>(20 - k), 1));
  const std::string page = HtmlPage(test_support::Board(
      {test_support::Area("Busy", 1, many), test_support::Area("Quiet", 2, {})}));
  EXPECT_NE(page.find("<section class=\"area\" id=\"area-1\">\n<h2>Busy</h2>"), std::string::npos);
  EXPECT_NE(page.find("<section class=\"area\" id=\"area-2\">\n<h2>Quiet</h2>"), std::string::npos);
  EXPECT_NE(page.find("Board 1 \xC2\xB7 174 messages by 12 authors"), std::string::npos);
  EXPECT_NE(page.find("No messages in this period."), std::string::npos);
  // 2 bars in the overview, 10 in Busy's chart; all 12 posters in its table.
  EXPECT_EQ(Occurrences(page, "<rect "), 12u);
  EXPECT_EQ(Occurrences(page, "<tr><td class=\"n\">"), 12u);
  EXPECT_NE(page.find("<td>Author 11</td>"), std::string::npos);
  EXPECT_EQ(Occurrences(page, "<title>Author 10: "), 0u);  // 11th, not in the chart
  EXPECT_EQ(Occurrences(page, "<title>Author 9: 11</title>"), 1u);
}

}  // namespace
}  // namespace exporter
