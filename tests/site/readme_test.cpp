/*
 * Tests the README parts of the site: Markdown rendering, README name ranking, picking a README
 * per folder, relative link resolution, the README section's markup and project names taken from
 * paths. Render hands MarkdownToHtml a resolver that maps only "src/a.c" to a page and returns an
 * empty string for every other URL. ReadmeSite builds one hand-made SitePlan that the folder, link
 * and section tests share, so its file indexes and folder order are what their expected values
 * refer to.
 */
#include "site/readme.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "site/markdown_html.h"
#include "site/project_name.h"

namespace lexpaint {
namespace {

std::string Render(const std::string& markdown) {
  // The case "See [a](src/a.c) and [b](src/b.c)." shows the effect of an empty result: the link to
  // src/b.c is dropped and only its text "b" remains.
  return MarkdownToHtml(markdown, [](std::string_view url) {
    return url == "src/a.c" ? std::string("src/a.c.html") : std::string();
  });
}

// Each case pairs Markdown input with the exact HTML expected, so a change to spacing or newlines
// in the output breaks these tests.
struct MarkdownCase {
  const char* markdown;
  const char* html;
};

// The expected output shows several rules: "# Title" becomes h2 but "######" stays h6; an ordered
// list keeps its start number; the fence's language is dropped; "--:" right-aligns its column; and
// "&" in a URL is written as &amp;.
TEST(MarkdownTest, RendersGithubMarkdown) {
  const MarkdownCase cases[] = {
      {"# Title\n\nSome *text* and `code`.",
       "<h2>Title</h2>\n<p>Some <em>text</em> and <code>code</code>.</p>\n"},
      {"###### Six", "<h6>Six</h6>\n"},
      {"- a\n- [x] b", "<ul>\n<li>a</li>\n<li>\u2611 b</li>\n</ul>\n"},
      {"3. three", "<ol start=\"3\">\n<li>three</li>\n</ol>\n"},
      {"```c\nif (a < b) {}\n```", "<pre><code>if (a &lt; b) {}\n</code></pre>\n"},
      {"| a | b |\n|--:|---|\n| 1 | 2 |",
       "<table>\n<thead>\n<tr><th style=\"text-align: right\">a</th><th>b</th></tr>\n</thead>\n"
       "<tbody>\n<tr><td style=\"text-align: right\">1</td><td>2</td></tr>\n</tbody>\n</table>\n"},
      {"[site](https://example.org/?a=1&b=2) and <mailto:x@y.z>",
       "<p><a href=\"https://example.org/?a=1&amp;b=2\">site</a> and "
       "<a href=\"mailto:x@y.z\">mailto:x@y.z</a></p>\n"},
      {"See [a](src/a.c) and [b](src/b.c).", "<p>See <a href=\"src/a.c.html\">a</a> and b.</p>\n"},
      {"&copy; &amp; &#65; &lt;b&gt;", "<p>&copy; &amp; A &lt;b&gt;</p>\n"},
  };
  for (const MarkdownCase& c : cases) EXPECT_EQ(Render(c.markdown), c.html) << c.markdown;
}

// Whatever the README holds, the page holds no markup of its own and nothing that runs: raw HTML is
// text, links of any other scheme than http, https and mailto are text, however spelled, and images
// are their alternative text, so that nothing is loaded.
TEST(MarkdownTest, HostileMarkdownIsInert) {
  // Mixed case, entity-encoded letters, a tab inside the scheme, reference definitions,
  // protocol-relative and absolute paths all end as text, while a quote inside an https URL
  // becomes &quot; and cannot close the href.
  const MarkdownCase cases[] = {
      {"<script>alert(1)</script>", "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>\n"},
      {"<div onclick=\"alert(1)\">x</div>\n",
       "<p>&lt;div onclick=&quot;alert(1)&quot;&gt;x&lt;/div&gt;</p>\n"},
      {"a <img src=x onerror=alert(1)> b", "<p>a &lt;img src=x onerror=alert(1)&gt; b</p>\n"},
      {"[x](javascript:alert(1))", "<p>x</p>\n"},
      {"[x](JaVaScRiPt:alert(1))", "<p>x</p>\n"},
      {"[x](&#106;avascript:alert(1))", "<p>x</p>\n"},
      {"[x](&#x6A;avascript&colon;alert(1))", "<p>x</p>\n"},
      {"[x](java&Tab;script:alert(1))", "<p>x</p>\n"},
      {"[x](<java\tscript:alert(1)>)", "<p>x</p>\n"},
      {"[x](data:text/html;base64,PHNjcmlwdD4=)", "<p>x</p>\n"},
      {"[x](vbscript:msgbox)", "<p>x</p>\n"},
      {"<javascript:alert(1)>", "<p>javascript:alert(1)</p>\n"},
      {"[x]\n\n[x]: javascript:alert(1)", "<p>x</p>\n"},
      {"![alt](javascript:alert(1))", "<p>alt</p>\n"},
      {"![a \"quote\"](https://tracker.example/pixel.png)", "<p>a &quot;quote&quot;</p>\n"},
      {"[x](https://e.org/\"onmouseover=\"alert(1))",
       "<p><a href=\"https://e.org/&quot;onmouseover=&quot;alert(1)\">x</a></p>\n"},
      {"[x](//evil.example/)", "<p>x</p>\n"},
      {"[x](/etc/passwd)", "<p>x</p>\n"},
      {"`<b>` and &lt;script&gt;", "<p><code>&lt;b&gt;</code> and &lt;script&gt;</p>\n"},
  };
  for (const MarkdownCase& c : cases) EXPECT_EQ(Render(c.markdown), c.html) << c.markdown;
}

TEST(ReadmeTest, RanksReadmeNames) {
  // A lower rank is a better name: .md or .markdown in any case is 0, a bare README is 1, .txt is
  // 2, .rst is 3 and any other single extension is 4; nullopt means the name is not a README.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"README.md", 0},     {"readme.MARKDOWN", 0}, {"README", 1},   {"Readme.txt", 2},
      {"README.rst", 3},    {"README.linux", 4},    {"READMEs", {}}, {"README-dev.md", {}},
      {"my_README.md", {}}, {"read.me", {}},
  };
  for (const auto& [name, rank] : cases) EXPECT_EQ(ReadmeRank(name), rank) << name;
}

// A site of src/a.c and src/sub/b.h, with a README.txt and a README.md in src, and a readme in
// the root.
SitePlan ReadmeSite() {
  SitePlan plan;
  plan.tree.files = {{"README", 10},        {"src/README.txt", 5}, {"src/README.md", 5},
                     {"src/a.c", 10},       {"src/sub/b.h", 10},   {"src/notes.md", 3},
                     {"other/README.md", 3}};
  plan.tree.sources.resize(2);
  plan.tree.sources[0].file = 3;
  plan.tree.sources[1].file = 4;
  plan.pages = {{1, "src/a.c.html"}, {2, "src/sub/b.h.html"}};
  plan.folders = {
      {"", "", 0, {1}, {}}, {"src", "src", 0, {2}, {0}}, {"src/sub", "src/sub", 1, {}, {1}}};
  return plan;
}

TEST(ReadmeTest, FindsTheBestReadmeOfEachFolder) {
  const std::vector<std::optional<std::size_t>> readmes = FindReadmes(ReadmeSite());
  ASSERT_EQ(readmes.size(), 3u);
  // The root gets file 0 (README, rank 1); src gets 2 because README.md (rank 0) beats README.txt
  // (rank 2); src/sub holds no README.
  EXPECT_EQ(readmes[0], 0u);
  EXPECT_EQ(readmes[1], 2u);
  EXPECT_EQ(readmes[2], std::nullopt);
}

TEST(ReadmeTest, RelativeLinksLeadToPagesAndFolders) {
  const SitePlan plan = ReadmeSite();
  // Hrefs are resolved from folder 1 (src). Line fragments such as #L4-L9 are kept, while other
  // fragments and queries are dropped, and %2F is decoded. A folder leads to its index.html. A
  // path that leaves the root, or reaches a file without a page, gives "".
  const std::pair<const char*, const char*> fromSrc[] = {
      {"a.c", "a.c.html"},
      {"./a.c#L4", "a.c.html#L4"},
      {"a.c#L4-L9", "a.c.html#L4-L9"},
      {"a.c#usage", "a.c.html"},
      {"sub/b.h?raw=1", "sub/b.h.html"},
      {"sub%2Fb.h", "sub/b.h.html"},
      {"sub", "sub/index.html"},
      {"sub/", "sub/index.html"},
      {"..", "../index.html"},
      {"../src/a.c", "a.c.html"},
      {"../../a.c", ""},
      {"notes.md", ""},
      {"missing.c", ""},
  };
  for (const auto& [url, href] : fromSrc) EXPECT_EQ(ReadmeLinkHref(plan, 1, url), href) << url;
}

TEST(ReadmeTest, SectionShowsMarkdownOrPlainText) {
  const SitePlan plan = ReadmeSite();
  EXPECT_EQ(ReadmeSection(plan, 1, "src/README.md", "# Hi\n[a](a.c) <b>x</b>\n"),
            "<article class=\"Readme\" aria-labelledby=\"readme-name\">\n"
            "<div class=\"ReadmeName\" id=\"readme-name\">README.md</div>\n"
            "<div class=\"Markdown\">\n<h2>Hi</h2>\n"
            "<p><a href=\"a.c.html\">a</a> &lt;b&gt;x&lt;/b&gt;</p>\n</div>\n</article>\n");
  // A README with no extension is not Markdown: its text is escaped inside a pre block.
  EXPECT_EQ(ReadmeSection(plan, 0, "README", "# <i>not</i> Markdown\n"),
            "<article class=\"Readme\" aria-labelledby=\"readme-name\">\n"
            "<div class=\"ReadmeName\" id=\"readme-name\">README</div>\n"
            "<pre class=\"Plain\">\n# &lt;i&gt;not&lt;/i&gt; Markdown\n</pre>\n</article>\n");
  // Text holding a NUL byte yields no section at all.
  EXPECT_EQ(ReadmeSection(plan, 0, "README", std::string("bin\0ary", 7)), "");
}

TEST(ProjectNameTest, VersionFoldersTakeTheirParentsName) {
  // A last component that is only a version (digits and single dots, with an optional v or V)
  // gives way to its parent. "1.", "v", "1..2", "1.2a" and "llvm-14" are kept. "/12" has no parent
  // to take a name from, and "/" stays "/".
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/include/c++/12", "c++"},
      {"/usr/include/c++/12/", "c++"},
      {"/usr/include/llvm-14", "llvm-14"},
      {"/src/lua/5.4.4", "lua"},
      {"/src/zlib/v1.2", "zlib"},
      {"/src/zlib/V1.2.13", "zlib"},
      {"/src/app/1.", "1."},
      {"/src/app/v", "v"},
      {"/src/app/1..2", "1..2"},
      {"/src/app/1.2a", "1.2a"},
      {"/home/me/project", "project"},
      {"/12", "12"},
      {"/", "/"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(ProjectName(path), name) << path;
}

}  // namespace
}  // namespace lexpaint
