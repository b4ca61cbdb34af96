#include "index/definition_merge.h"

#include <algorithm>

#include "base/worker_pool.h"
#include "read/code_lexer.h"

namespace lexpaint {
namespace {

// The first eight bytes of `name`, padded with zeros, as a number that orders as they do.
std::uint64_t Head(std::string_view name) {
  std::uint64_t head = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    head = head << 8 | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
  }
  return head;
}

// The definitions of the sources [first, end), sorted into `sorted`, which has room for them.
void SortDefinitions(const SourceSet& tree, std::size_t first, std::size_t end,
                     std::vector<SortedDefinition>& sorted) {
  for (std::size_t source = first; source < end; ++source) {
    const FileDefinitions& definitions = tree.sources[source].facts.definitions;
    for (std::size_t d = 0; d < definitions.entries.size(); ++d) {
      const FileDefinitions::Entry& entry = definitions.entries[d];
      const std::string_view name = definitions.NameOf(entry);
      sorted.push_back({Head(name),
                        name.size() > 8 ? Head(name.substr(8)) : 0,
                        name,
                        entry.line,
                        {static_cast<std::uint32_t>(source), static_cast<std::uint32_t>(d)},
                        entry.kind,
                        IsWordText(name)});
    }
  }
  std::sort(sorted.begin(), sorted.end(), Before);
}

}  // namespace

// The sources are split into a run for each thread, of about as many definitions each, whose
// definitions are sorted side by side. The parts' memory is taken on this thread, whose heap is
// the one that grows in huge pages.
std::vector<std::vector<SortedDefinition>> SortedParts(const SourceSet& tree, unsigned threads) {
  const std::size_t count = std::max(1u, std::min<unsigned>(threads, 8));
  std::size_t total = 0;
  for (const SourceFile& source : tree.sources) total += source.facts.definitions.entries.size();
  // Part p holds the sources from firstSources[p] to firstSources[p + 1].
  std::vector<std::size_t> firstSources(count + 1, tree.sources.size());
  firstSources[0] = 0;
  std::vector<std::vector<SortedDefinition>> parts(count);
  std::size_t part = 0, seen = 0, partStart = 0;  // definitions before the source, and the part
  for (std::size_t source = 0; source < tree.sources.size(); ++source) {
    while (part + 1 < count && seen >= total * (part + 1) / count) {
      parts[part].reserve(seen - partStart);
      firstSources[++part] = source;
      partStart = seen;
    }
    seen += tree.sources[source].facts.definitions.entries.size();
  }
  parts[part].reserve(seen - partStart);
  ParallelFor(count, threads, [&](std::size_t p) {
    SortDefinitions(tree, firstSources[p], firstSources[p + 1], parts[p]);
  });
  return parts;
}

}  // namespace lexpaint
