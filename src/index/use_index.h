#ifndef LEXPAINT_INDEX_USE_INDEX_H_
#define LEXPAINT_INDEX_USE_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "index/definition_index.h"
#include "index/source_set.h"

namespace lexpaint {

// The uses one source makes: every line on which an identifier links to a name, once for each
// name, with the line's text. Filled by one thread, in ascending lines.
class SourceUses {
 public:
  // A use of the name numbered `name` (DefinitionIndex::LinkedName) on the line numbered `line`
  // among the source's lines with uses.
  struct Use {
    std::uint32_t name;
    std::uint32_t line;
  };

  // Records that `word`, on line `line`, links to the name numbered `name`. `word` views its
  // line in place, which a line feed ends and another precedes; the line's text is kept as
  // ShownLineText shows it at `width` bytes. If that cuts `word` off, the use's text is the part
  // of the line from a little before `word`, after kCutMark.
  void Record(std::uint32_t name, std::uint64_t line, std::string_view word, std::size_t width);
  static constexpr std::string_view kCutMark = "\xE2\x80\xA6";  // U+2026, an ellipsis

  const std::vector<Use>& uses() const { return uses_; }
  // The number of the line numbered `line` among the source's lines with uses, and its text. A
  // line whose text cut some use off is among them again, with a text for that use.
  std::uint32_t NumberOf(std::uint32_t line) const { return lines_[line]; }
  std::string_view TextOf(std::uint32_t line) const {
    return std::string_view(texts_).substr(textStarts_[line],
                                           textStarts_[line + 1] - textStarts_[line]);
  }
  // The source's uses are all recorded: they stay for the whole run, so they take no more memory
  // than they fill.
  void Finish() {
    uses_.shrink_to_fit();
    texts_.shrink_to_fit();
    textStarts_.shrink_to_fit();
    lines_.shrink_to_fit();
  }
  // Lets the list of uses go, keeping the texts.
  void FreeUses() { std::vector<Use>().swap(uses_); }

 private:
  const char* AddLine(std::uint32_t number, std::string_view word, std::size_t width, bool window);
  static std::size_t WindowStart(std::string_view line, std::string_view word, std::size_t width);

  std::vector<Use> uses_;
  std::size_t lineStart_ = 0;  // the first of uses_ on the last line recorded
  // Of the last line recorded: the end of its shown text, in the source, and that text's number.
  const char* shownEnd_ = nullptr;
  std::uint32_t lineText_ = 0;
  std::vector<std::uint32_t> lines_;  // the numbers of the lines of uses_, ascending
  std::string texts_;                 // their texts, one after the other
  std::vector<std::uint32_t> textStarts_{
      0};  // where each starts in texts_, and where the last ends
};

// A use as a list shows it: the source it is in, and its line and the line's text.
struct ListedUse {
  std::size_t source;
  std::uint64_t line;
  std::string_view text;
};

// The uses of every linked name of a tree, gathered from the links that its pages make.
class UseIndex {
 public:
  // `index` must outlive the uses; `sources` is the number of the tree's sources.
  UseIndex(const DefinitionIndex& index, std::size_t sources) : index_(index), sources_(sources) {}

  // The uses of the source `source`, for its own thread to fill.
  SourceUses& OfSource(std::size_t source) { return sources_[source]; }

  // Orders the uses of every source by name, then by the path of their file, then by line. Call
  // once every source's uses are recorded; it frees the sources' own lists of uses, but not their
  // texts.
  void Collect(const SourceSet& tree);

  // After Collect: the number of uses of the name numbered `name`, and its uses, in order.
  std::uint32_t CountOf(std::uint32_t name) const {
    return firstUses_[name + 1] - firstUses_[name];
  }
  std::vector<ListedUse> UsesOf(std::uint32_t name) const;

 private:
  // A use in the order Collect gives: its source, and its line among the source's lines with uses.
  struct Ref {
    std::uint32_t source;
    std::uint32_t line;
  };

  const DefinitionIndex& index_;
  std::vector<SourceUses> sources_;
  std::vector<std::uint32_t> firstUses_;  // by name, its first in refs_; then the end
  std::vector<Ref> refs_;
};

}  // namespace lexpaint

#endif  // LEXPAINT_INDEX_USE_INDEX_H_
