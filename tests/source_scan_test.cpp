/*
 * Tests ScanSource, ShownLineText and StartsLikeSource. Scan runs every input two ways, once from
 * a stream and once over a SourceText read fully into memory. It checks that the line counts and
 * the include names and kinds agree, so each expectation below holds for both paths.
 */
#include "read/source_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "base/source_text.h"

namespace lexpaint {
namespace {

using std::string_literals::operator""s;

// The scan of `text` from a stream, checked against the scan of it in place.
SourceScan Scan(const std::string& text) {
  std::istringstream source(text);
  SourceScan scan = ScanSource(source);
  std::istringstream again(text);
  SourceText whole;
  // Reads exactly the text's byte count, so the in-place scan sees the same bytes as the stream
  // scan, NUL bytes included.
  EXPECT_TRUE(whole.Read(again, text.size()));
  const SourceScan inPlace = ScanSource(whole.lines());
  EXPECT_EQ(inPlace.lines, scan.lines);
  EXPECT_EQ(inPlace.includes.size(), scan.includes.size());
  // Compares only the common prefix when the counts differ, so a count mismatch is reported
  // without indexing past the shorter list.
  for (std::size_t k = 0; k < std::min(inPlace.includes.size(), scan.includes.size()); ++k) {
    EXPECT_EQ(inPlace.includes[k].name, scan.includes[k].name);
    EXPECT_EQ(inPlace.includes[k].angled, scan.includes[k].angled);
  }
  return scan;
}

TEST(SourceScanTest, FindsIncludeLinesAndCountsLines) {
  // Only three of the eight lines count. #include_next, text before '#', a name holding NUL, an
  // empty name and #define include are all rejected. A missing space, as in #include<f.h>, is
  // accepted. The last line has no line feed but still counts toward the 8.
  const SourceScan scan = Scan(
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

TEST(SourceScanTest, LineCountsMatchPageLines) {
  // A lone CR does not end a line, so "a\rb\r" is one line, while CRLF ends one. A 200000-byte
  // line still counts as a single line.
  EXPECT_EQ(Scan("").lines, 0u);
  EXPECT_EQ(Scan("\n").lines, 1u);
  EXPECT_EQ(Scan("a").lines, 1u);
  EXPECT_EQ(Scan("a\r\nb\r\n").lines, 2u);
  EXPECT_EQ(Scan("a\rb\r").lines, 1u);
  EXPECT_EQ(Scan(std::string(200000, 'x') + "\n\n").lines, 2u);
}

struct StartCase {
  std::string head;
  bool source;
};

// Leading white space and trailing white space, including CR, are trimmed, and text is cut at NUL.
// Width is in bytes, but a cut never splits a UTF-8 character. Bytes that are not valid UTF-8 are
// cut exactly at the width.
TEST(SourceScanTest, ShownLineTextTrimsAndCutsWholeCharacters) {
  const struct {
    std::string line;
    std::size_t width;
    std::string shown;
  } kCases[] = {
      {" \t int f() { \r", 160, "int f() {"},
      {"int a;\0 hidden"s, 160, "int a;"},
      {"abcdef", 4, "abcd"},
      {"ab\xC3\xA9", 3, "ab"},  // not half of the 'é'
      {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
      {"a\xE2\x82\xAC\xE2\x82\xAC", 6, "a\xE2\x82\xAC"},  // two euro signs, room for one
      {"\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},    // no UTF-8: cut where asked
      {"   ", 160, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ShownLineText(c.line, c.width), c.shown) << c.line;
  }
}

// Blank lines before the start are skipped. A comment, or a '#' followed by a known directive
// word, counts as source. A shebang, a Markdown title and "#includes" do not, and a NUL anywhere
// in the head rules the text out.
TEST(SourceScanTest, StartsLikeSource) {
  const StartCase cases[] = {
      {"// The <vector> header\n", true},
      {"\n\n  /* C */", true},
      {"#ifndef _GLIBCXX_VECTOR\n", true},
      {"#pragma once", true},
      {"# include <x>\n", true},
      {"#if(X)", true},
      {"#define A 1", true},
      {"#!/bin/sh\n", false},
      {"# A Markdown title\n", false},
      {"#includes", false},
      {"int x;\n", false},
      {"", false},
      {"// binary\0data"s, false},
      {"/ not a comment", false},
  };
  for (const StartCase& c : cases) EXPECT_EQ(StartsLikeSource(c.head), c.source) << c.head;
}

}  // namespace
}  // namespace lexpaint
