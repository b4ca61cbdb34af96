/*
 * Builds a SourceSet straight from definitions, skipping reading. Each map entry becomes one tree
 * file and one readable source holding those definitions. The map's key order gives the path
 * order.
 */
#include "definition_facts.h"

#include <utility>

namespace lexpaint {

SourceSet SourcesOf(const Definitions& definitions) {
  SourceSet tree;
  for (const auto& [path, found] : definitions) {
    SourceFile source;
    // Read before the push_back, so the index equals the new file's position in tree.files, and
    // files and sources stay parallel.
    source.file = tree.files.size();
    source.facts.readable = true;
    for (const Definition& definition : found) source.facts.definitions.Add(definition);
    tree.files.push_back({path, 100});
    tree.sources.push_back(std::move(source));
  }
  return tree;
}

}  // namespace lexpaint
