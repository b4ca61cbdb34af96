#include "index/use_index.h"

#include <algorithm>
#include <numeric>

#include "base/line_text.h"
#include "read/code_lexer.h"
#include "read/file_facts.h"

namespace lexpaint {

// A use on a line recorded already shares its text, if the text shows it; one that the text
// cut off gets a text of its own, from a little before it, as the same line again.
void SourceUses::Record(std::uint32_t name, std::uint64_t line, std::string_view word,
                        std::size_t width) {
  const auto number = static_cast<std::uint32_t>(line);
  const char* const wordEnd = word.data() + word.size();
  if (!lines_.empty() && lines_.back() == number) {
    for (std::size_t u = lineStart_; u < uses_.size(); ++u) {
      if (uses_[u].name == name) return;
    }
  } else {
    shownEnd_ = AddLine(number, word, width, false);
    lineText_ = static_cast<std::uint32_t>(lines_.size() - 1);
    lineStart_ = uses_.size();
  }
  if (wordEnd <= shownEnd_) {
    uses_.push_back({name, lineText_});
    return;
  }
  AddLine(number, word, width, true);
  uses_.push_back({name, static_cast<std::uint32_t>(lines_.size() - 1)});
}

// Adds the text of the line of `word` as ShownLine shows it, or, as `window`, shown from a
// little before `word` after kCutMark. Returns where the shown part ends in the line.
const char* SourceUses::AddLine(std::uint32_t number, std::string_view word, std::size_t width,
                                bool window) {
  const char* begin = word.data();
  while (begin[-1] != '\n') --begin;
  const char* end = word.data() + word.size();
  while (*end != '\n') ++end;
  std::string_view whole(begin, static_cast<std::size_t>(end - begin));
  if (window) {
    texts_ += kCutMark;
    whole.remove_prefix(WindowStart(whole, word, width));
  }
  const std::string_view shown = ShownLine(whole, width);
  texts_ += shown;
  lines_.push_back(number);
  textStarts_.push_back(static_cast<std::uint32_t>(texts_.size()));
  return shown.data() + shown.size();
}

// A quarter of the width before `word`, at the start of a word or a character.
std::size_t SourceUses::WindowStart(std::string_view line, std::string_view word,
                                    std::size_t width) {
  const auto at = static_cast<std::size_t>(word.data() - line.data());
  std::size_t start = at - std::min(at, width / 4);
  while (start > 0 && start < at && IsWordByte(line[start - 1]) && IsWordByte(line[start])) {
    ++start;
  }
  while (start > 0 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) --start;
  return start;
}

void UseIndex::Collect(const SourceSet& tree) {
  std::vector<std::uint32_t> byPath(tree.sources.size());
  std::iota(byPath.begin(), byPath.end(), 0);
  std::sort(byPath.begin(), byPath.end(),
            [&tree](std::uint32_t a, std::uint32_t b) { return tree.PathOf(a) < tree.PathOf(b); });
  firstUses_.assign(index_.nameCount() + 1, 0);
  for (const SourceUses& source : sources_) {
    for (const SourceUses::Use& use : source.uses()) ++firstUses_[use.name + 1];
  }
  std::partial_sum(firstUses_.begin(), firstUses_.end(), firstUses_.begin());
  refs_.resize(firstUses_.back());
  std::vector<std::uint32_t> next(firstUses_.begin(), firstUses_.end() - 1);
  for (const std::uint32_t source : byPath) {
    for (const SourceUses::Use& use : sources_[source].uses()) {
      refs_[next[use.name]++] = {source, use.line};
    }
    sources_[source].FreeUses();
  }
}

std::vector<ListedUse> UseIndex::UsesOf(std::uint32_t name) const {
  std::vector<ListedUse> listed;
  listed.reserve(CountOf(name));
  for (std::uint32_t r = firstUses_[name]; r < firstUses_[name + 1]; ++r) {
    const SourceUses& source = sources_[refs_[r].source];
    listed.push_back(
        {refs_[r].source, source.NumberOf(refs_[r].line), source.TextOf(refs_[r].line)});
  }
  return listed;
}

}  // namespace lexpaint
