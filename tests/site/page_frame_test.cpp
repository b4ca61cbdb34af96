/*
 * Checks the HTML framing of the generated site: relative links between output pages, the head and
 * foot that wrap a highlighted source page, and folder index pages with totals from SumFolders.
 * TwoFileSite and the plan in the last test are built by hand with folder, page and source entries
 * that line up by index.
 */
#include "site/page_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace lexpaint {
namespace {

struct HrefCase {
  const char* from;
  const char* to;
  const char* href;
};

TEST(PageFrameTest, RelativeHref) {
  // Each folder of `from` not shared with `to` adds one "../", and folders are compared by whole
  // name. In the href, '&' becomes %26.
  const HrefCase cases[] = {
      {"index.html", "a.h.html", "a.h.html"},
      {"index.html", "src/a.h.html", "src/a.h.html"},
      {"src/a.h.html", "lexpaint.css", "../lexpaint.css"},
      {"src/x/a.h.html", "src/y/b.h.html", "../y/b.h.html"},
      {"src/x/a.h.html", "src/x/b.h.html", "b.h.html"},
      {"src/a.h.html", "srcs/b.h.html", "../srcs/b.h.html"},  // a shared prefix is no folder
      {"a b/c.html", "a b/d&e.html", "d%26e.html"},
      {"x/index.html", "index.html", "../index.html"},
  };
  for (const HrefCase& c : cases) EXPECT_EQ(RelativeHref(c.from, c.to), c.href) << c.from;
}

// A site of two files: src/a&b.h, which includes x.h, and x.h.
SitePlan TwoFileSite() {
  SitePlan plan;
  // Each file entry is a path with its size in bytes. The sizes 10 and 2048 later show as "10 B"
  // and "2.0 KiB".
  plan.tree.files = {{"src/a&b.h", 10}, {"x.h", 2048}};
  plan.tree.sources.resize(2);
  plan.tree.sources[0].file = 0;
  plan.tree.sources[0].facts.lines = 3;
  plan.tree.sources[1].file = 1;
  plan.tree.sources[1].facts.lines = 70;
  // Page 0 sits in folder 1 (src) and page 1 in the root. The root lists folder 1 and page 1, and
  // src lists page 0.
  plan.pages = {{1, "src/a&b.h.html"}, {0, "x.h.html"}};
  plan.folders = {{"", "", 0, {1}, {1}}, {"src", "src", 0, {}, {0}}};
  return plan;
}

TEST(PageFrameTest, PageHeadNamesThePageAndLinksItsFolders) {
  // The head is for page 0 with tab width 8. Its title escapes '&', and the stylesheet link and
  // breadcrumb climb one folder because the page is under src.
  const std::string head = PageHead(TwoFileSite(), 0, "my <site>", 8);
  EXPECT_NE(head.find("<title>src/a&amp;b.h</title>"), std::string::npos) << head;
  EXPECT_NE(head.find("<link rel=\"stylesheet\" href=\"../lexpaint.css\">"), std::string::npos);
  EXPECT_NE(head.find("<body class=\"Source\">\n<header class=\"Top\">\n"
                      "<nav class=\"Breadcrumb\" aria-label=\"Breadcrumb\">"
                      "<a href=\"../index.html\">my &lt;site&gt;</a> / "
                      "<a href=\"index.html\">src</a> / <span>a&amp;b.h</span></nav>\n</header>\n"
                      "<main>\n<h1 class=\"Hidden\">src/a&amp;b.h</h1>\n"),
            std::string::npos)
      << head;
  const std::string code =
      "<div class=\"Code\" tabindex=\"0\" role=\"region\" aria-label=\"Code\" "
      "style=\"--tab-size:8\"><pre>\n";
  // The head ends by opening the code block, so the highlighted lines follow it directly and
  // PageFoot closes what it opened.
  EXPECT_EQ(head.substr(head.size() - code.size()), code);
  EXPECT_EQ(PageFoot(), "</pre></div>\n</main>\n</body>\n</html>\n");
}

// The code's style tells the width of a tab, and the digits of its line numbers past four.
TEST(PageFrameTest, PageHeadSizesTabsAndLineNumbers) {
  SitePlan plan = TwoFileSite();
  // --digits appears only once the line count needs five or more digits: 9999 gives none, 10000
  // gives 5, and 1234567 gives 7. The tab size is taken straight from the argument.
  for (const auto& [lines, tabSize, style] :
       {std::tuple<std::uint64_t, unsigned, const char*>{9999, 4, "--tab-size:4\""},
        {10000, 8, "--tab-size:8;--digits:5\""},
        {1234567, 3, "--tab-size:3;--digits:7\""}}) {
    plan.tree.sources[0].facts.lines = lines;
    const std::string head = PageHead(plan, 0, "site", tabSize);
    EXPECT_NE(head.find(std::string("style=\"") + style + "><pre>\n"), std::string::npos) << head;
  }
}

TEST(PageFrameTest, IndexListsFoldersThenWrittenPages) {
  const SitePlan plan = TwoFileSite();
  const std::vector<bool> all = {true, true};
  // SumFolders takes one written flag per page, so only pages marked true count toward a folder's
  // totals.
  const std::vector<FolderTotals> totals = SumFolders(plan, all);
  // The second string becomes the root page's title. The last string is placed after the table, as
  // the src page below shows with its readme.
  const std::string root =
      IndexPage(plan, 0, {all, totals, "site", "site \u2014 source", "site", ""});
  EXPECT_NE(root.find("<title>site \u2014 source</title>"), std::string::npos) << root;
  EXPECT_NE(root.find("<link rel=\"icon\" href=\"favicon.svg\" type=\"image/svg+xml\">"),
            std::string::npos);
  // The totals come to 3 + 70 = 73 lines and 10 + 2048 = 2058 bytes, which is shown as 2.0 KiB.
  EXPECT_NE(
      root.find("<nav class=\"Breadcrumb\" aria-label=\"Breadcrumb\"><span>site</span></nav>\n"
                "</header>\n<main>\n<h1>site</h1>\n<p class=\"Totals\">2 files, 73 lines, 2.0 KiB"
                "</p>\n<table class=\"Index Folder\">\n<thead><tr><th scope=\"col\">Name</th>"),
      std::string::npos)
      << root;
  // 33 is the length of the closing text: 9 + 8 + 8 + 8 characters.
  EXPECT_EQ(root.substr(root.size() - 33), "</table>\n</main>\n</body>\n</html>\n");
  // A folder's row counts the pages under it.
  const std::size_t folder =
      root.find("<a href=\"src/index.html\">src/</a></td><td>1</td><td>3</td><td>10 B</td>");
  // A folder row fills the file count cell, while a file row leaves it empty. Folder rows come
  // before file rows.
  const std::size_t file =
      root.find("<a href=\"x.h.html\">x.h</a></td><td></td><td>70</td><td>2.0 KiB</td>");
  EXPECT_NE(folder, std::string::npos) << root;
  EXPECT_NE(file, std::string::npos) << root;
  EXPECT_LT(folder, file);

  const std::string src =
      IndexPage(plan, 1, {all, totals, "site", "site \u2014 source", "site", "<p>readme</p>\n"});
  EXPECT_NE(src.find("<title>src</title>"), std::string::npos) << src;
  // The icon link climbs one folder for an index below the root.
  EXPECT_NE(src.find("<link rel=\"icon\" href=\"../favicon.svg\""), std::string::npos);
  EXPECT_NE(src.find("<a href=\"../index.html\">site</a> / <span>src</span>"), std::string::npos);
  EXPECT_NE(src.find("<h1 class=\"Hidden\">src</h1>"), std::string::npos);
  EXPECT_NE(src.find("<a href=\"a%26b.h.html\">a&amp;b.h</a></td><td></td><td>3</td><td>10 B</td>"),
            std::string::npos)
      << src;
  EXPECT_NE(src.find("</table>\n<p>readme</p>\n</main>"), std::string::npos) << src;
  const std::vector<bool> some = {false, true};
  // With page 0 not written, the root's totals keep only x.h, and src's index leaves out the link
  // to the unwritten page.
  const std::vector<FolderTotals> someTotals = SumFolders(plan, some);
  EXPECT_EQ(someTotals[0].files, 1u);
  EXPECT_EQ(someTotals[0].lines, 70u);
  EXPECT_EQ(IndexPage(plan, 1, {some, someTotals, "site", "", "", ""}).find("a%26b.h.html"),
            std::string::npos);
}

// Counts of a thousand or more are grouped by commas; totals add up through every level.
TEST(PageFrameTest, FolderTotalsAddUpThroughLevels) {
  SitePlan plan;
  plan.tree.files = {{"a/b/deep.c", 5000}, {"a/top.c", 100}};
  plan.tree.sources.resize(2);
  plan.tree.sources[0].file = 0;
  plan.tree.sources[0].facts.lines = 1200;
  plan.tree.sources[1].file = 1;
  plan.tree.sources[1].facts.lines = 3;
  plan.pages = {{2, "a/b/deep.c.html"}, {1, "a/top.c.html"}};
  plan.folders = {{"", "", 0, {1}, {}}, {"a", "a", 0, {2}, {1}}, {"a/b", "a/b", 1, {}, {0}}};
  const std::vector<bool> all = {true, true};
  const std::vector<FolderTotals> totals = SumFolders(plan, all);
  const std::string root = IndexPage(plan, 0, {all, totals, "p", "p", "p", ""});
  // The root sums 1200 + 3 = 1,203 lines and 5100 bytes, shown as 5.0 KiB.
  EXPECT_NE(root.find("<p class=\"Totals\">2 files, 1,203 lines, 5.0 KiB</p>"), std::string::npos)
      << root;
  EXPECT_NE(root.find(">a/</a></td><td>2</td><td>1,203</td><td>5.0 KiB</td>"), std::string::npos);
  const std::string a = IndexPage(plan, 1, {all, totals, "p", "p", "p", ""});
  // Folder 1 is a. Its row for b/ has only deep.c: 5000 bytes is about 4.88 KiB, shown as 4.9 KiB.
  EXPECT_NE(a.find(">b/</a></td><td>1</td><td>1,200</td><td>4.9 KiB</td>"), std::string::npos) << a;
}

}  // namespace
}  // namespace lexpaint
