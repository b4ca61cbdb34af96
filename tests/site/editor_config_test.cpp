/*
 * Checks the reading of EditorConfig-style text: how a section's glob matches a relative path, and
 * which tab width each path ends up with once every matching section's keys are weighed.
 */
#include "site/editor_config.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace lexpaint {
namespace {

struct GlobCase {
  const char* glob;
  const char* path;
  bool matches;
};

TEST(EditorConfigTest, MatchesGlobsAsEditorsDo) {
  // A glob without '/' matches the last name at any depth, so "Makefile" matches src/Makefile.
  // With a '/', '*' stops at a folder boundary while '**' crosses it. A leading '/' is dropped. A
  // one-item brace is literal text, {1..3} is a number range, and '\\' escapes the next character.
  const GlobCase cases[] = {
      {"*", "src/a.c", true},
      {"*.c", "src/deep/a.c", true},
      {"*.c", "src/a.cc", false},
      {"*.{c,h}", "a.h", true},
      {"*.{c,h}", "a.hpp", false},
      {"*.{c,{cc,cpp}}", "x/a.cpp", true},
      {"*.[ch]", "a.c", true},
      {"*.[ch]", "a.x", false},
      {"*.[!ch]", "a.x", true},
      {"a?.c", "ab.c", true},
      {"src/*.c", "src/a.c", true},
      {"src/*.c", "src/b/a.c", false},
      {"src/**.c", "src/b/a.c", true},
      {"/src/*.c", "src/a.c", true},
      {"lib/**", "lib/x/y.h", true},
      {"{a}.c", "{a}.c", true},
      {"file{1..3}.c", "file2.c", true},
      {"file{1..3}.c", "file4.c", false},
      {"Makefile", "src/Makefile", true},
      {"Makefile", "src/a.c", false},
      {"\\*.c", "*.c", true},
      {"\\*.c", "a.c", false},
  };
  for (const GlobCase& c : cases) {
    EXPECT_EQ(MatchesEditorGlob(c.glob, c.path), c.matches) << c.glob << " " << c.path;
  }
}

TEST(EditorConfigTest, TabWidthOfEachFile) {
  std::istringstream text(
      "root = true\n"
      "tab_width = 3\n"  // before any section: ignored
      "\n[*]\nindent_style = tab\nindent_size = 4\n"
      "# a comment\n"
      "[*.{c,h}]\n  TAB_WIDTH = 8 \n"
      "[lib/**.h]\nindent_size = 2\n"
      "[old/*.c]\ntab_width = 8\nindent_size = tab\n"
      "[*.py]\nindent_size = 0\ntab_width = 99\n"
      "[Makefile]\ntab_width = unset\n");
  const EditorTabWidths widths = EditorTabWidths::Read(text);
  const std::pair<const char*, std::optional<unsigned>> cases[] = {
      {"a.cpp", 4},                          // indent_size of [*]
      {"a.c", 8},         {"lib/x/a.h", 8},  // tab_width of [*.{c,h}] outranks a later indent_size
      {"lib/x/a.hpp", 4}, {"old/a.c", 8},   {"tool.py", 4},  // widths out of range are none
      {"Makefile", 4},
  };
  for (const auto& [path, width] : cases) EXPECT_EQ(widths.WidthOf(path), width) << path;
  std::istringstream none("[*.md]\nindent_size = 2\n");
  // With no matching section there is no width at all, rather than a default.
  EXPECT_EQ(EditorTabWidths::Read(none).WidthOf("a.c"), std::nullopt);
}

}  // namespace
}  // namespace lexpaint
