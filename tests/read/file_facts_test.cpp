/*
 * Checks the scan that counts a source file's lines and picks out its #include lines. Every case
 * goes through Scan, which scans the same text once as a stream and once as a SourceText read
 * whole, and expects both scans to agree on the line count and on each include's name and bracket
 * kind.
 */
#include "read/file_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "base/source_text.h"

namespace lexpaint {
namespace {

using std::string_literals::operator""s;

// The scan of `text` from a stream, checked against the scan of it in place.
FileFacts Scan(const std::string& text) {
  std::istringstream source(text);
  FileFacts scan = ScanSource(source);
  std::istringstream again(text);
  SourceText whole;
  EXPECT_TRUE(whole.Read(again, text.size()));
  const FileFacts inPlace = ScanSource(whole.lines());
  EXPECT_EQ(inPlace.lines, scan.lines);
  EXPECT_EQ(inPlace.includes.size(), scan.includes.size());
  // Walks only the shorter list, so a size mismatch is reported by the check above without
  // indexing past either end.
  for (std::size_t k = 0; k < std::min(inPlace.includes.size(), scan.includes.size()); ++k) {
    EXPECT_EQ(inPlace.includes[k].name, scan.includes[k].name);
    EXPECT_EQ(inPlace.includes[k].angled, scan.includes[k].angled);
  }
  return scan;
}

TEST(FileFactsTest, FindsIncludeLinesAndCountsLines) {
  // Only three of the eight lines are includes. Spaces around '#' and no space before '<' are
  // accepted. Rejected are #include_next, text before '#', a name holding a NUL (kept because the
  // s suffix makes the whole literal a std::string), an empty name and a macro named include.
  const FileFacts scan = Scan(
      "#include \"a.h\"\n"
      "  #  include <sys/b.h> // c\n"
      "#include_next <c.h>\n"
      "x #include \"d.h\"\n"
      "#include \"e.h\0\"\n"s
      "#include<f.h>\n"
      "#include \"\"\n"
      "#define include \"g.h\"");
  ASSERT_EQ(scan.includes.size(), 3u);
  EXPECT_EQ(scan.includes[0].name, "a.h");
  EXPECT_FALSE(scan.includes[0].angled);
  EXPECT_EQ(scan.includes[1].name, "sys/b.h");
  EXPECT_TRUE(scan.includes[1].angled);
  EXPECT_EQ(scan.includes[2].name, "f.h");
  EXPECT_EQ(scan.lines, 8u);
  EXPECT_TRUE(scan.readable);
}

TEST(FileFactsTest, LineCountsMatchPageLines) {
  // The last line counts even without a line feed, and a CRLF pair ends one line. A lone carriage
  // return ends none, so "a\rb\r" is one line.
  EXPECT_EQ(Scan("").lines, 0u);
  EXPECT_EQ(Scan("\n").lines, 1u);
  EXPECT_EQ(Scan("a").lines, 1u);
  EXPECT_EQ(Scan("a\r\nb\r\n").lines, 2u);
  EXPECT_EQ(Scan("a\rb\r").lines, 1u);
  EXPECT_EQ(Scan(std::string(200000, 'x') + "\n\n").lines, 2u);
}

}  // namespace
}  // namespace lexpaint
