#ifndef LEXPAINT_SITE_EDITOR_CONFIG_H_
#define LEXPAINT_SITE_EDITOR_CONFIG_H_

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexpaint {

// The tab widths that a tree's .editorconfig gives its files, as editors read it: sections headed
// by a glob ([*.{c,h}]), whose later matches override earlier ones; a section's `tab_width`, or
// else a numeric `indent_size`, is the width of a tab.
class EditorTabWidths {
 public:
  static EditorTabWidths Read(std::istream& text);

  // The tab width of the file at `path`, from the folder of the .editorconfig, if a section that
  // matches it sets one.
  std::optional<unsigned> WidthOf(std::string_view path) const;

 private:
  struct Section {
    std::string glob;
    std::optional<unsigned> tabWidth;
    std::optional<unsigned> indentSize;
  };
  std::vector<Section> sections_;
};

// Whether the editorconfig glob `glob` matches `path`: a glob without '/' matches a file's name in
// any folder, one with '/' its path from the folder of the .editorconfig. `*` matches within a
// name, `**` across folders, `?` one character, `[abc]` and `[!abc]` one of a set, `{a,b}` one of
// its words, and `{1..9}` a whole number in its range.
bool MatchesEditorGlob(std::string_view glob, std::string_view path);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_EDITOR_CONFIG_H_
