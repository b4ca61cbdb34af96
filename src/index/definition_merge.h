#ifndef LEXPAINT_INDEX_DEFINITION_MERGE_H_
#define LEXPAINT_INDEX_DEFINITION_MERGE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "index/source_set.h"
#include "read/definition_finder.h"

namespace lexpaint {

// A definition of a tree: the source of its file, and its index in that source's definitions.
struct DefinitionPlace {
  std::uint32_t source;
  std::uint32_t definition;
};

// A definition as the index sorts them, with its name and line beside it, which the comparisons
// need; most names differ in their first eight bytes, which compare as one number, and most of the
// rest, such as macros of one family, in their next eight.
struct SortedDefinition {
  std::uint64_t head;
  std::uint64_t next;  // the Head of the bytes after the first eight
  std::string_view name;
  std::uint64_t line;
  DefinitionPlace place;
  Definition::Kind kind;
  bool word;  // only a word, which the highlighter may ask about, can link
};

// By name, then source, then line, then the order found.
inline bool Before(const SortedDefinition& a, const SortedDefinition& b) {
  if (a.head != b.head) return a.head < b.head;
  if (a.next != b.next) return a.next < b.next;
  // Names of the same size up to sixteen bytes are the same if their first sixteen are.
  if (a.name.size() != b.name.size() || a.name.size() > 16) {
    const int byName = a.name.compare(b.name);
    if (byName != 0) return byName < 0;
  }
  if (a.place.source != b.place.source) return a.place.source < b.place.source;
  if (a.line != b.line) return a.line < b.line;
  // Such as an enum and the typedef that names it on one line: in the order found, so that the
  // order is the same however the definitions were split for sorting.
  return a.place.definition < b.place.definition;
}

// Most names that differ differ in their first sixteen bytes, which are at hand: only longer
// names are read, from the sources' facts, all over the heap.
inline bool SameName(const SortedDefinition& a, const SortedDefinition& b) {
  return a.head == b.head && a.next == b.next && a.name.size() == b.name.size() &&
         (a.name.size() <= 16 || a.name == b.name);
}

// The definitions of the sources of `tree` in sorted parts, each sorted on a thread of its own,
// at most `threads` of them.
std::vector<std::vector<SortedDefinition>> SortedParts(const SourceSet& tree, unsigned threads);

// Hands every definition of the sorted `parts` to `take`, in order, merging them as it goes
// rather than into a copy.
template <class Take>
void MergeParts(const std::vector<std::vector<SortedDefinition>>& parts, const Take& take) {
  std::vector<std::size_t> next(parts.size());
  for (;;) {
    std::size_t from = parts.size();
    for (std::size_t part = 0; part < parts.size(); ++part) {
      if (next[part] == parts[part].size()) continue;
      if (from == parts.size() || Before(parts[part][next[part]], parts[from][next[from]])) {
        from = part;
      }
    }
    if (from == parts.size()) return;
    take(parts[from][next[from]++]);
  }
}

}  // namespace lexpaint

#endif  // LEXPAINT_INDEX_DEFINITION_MERGE_H_
