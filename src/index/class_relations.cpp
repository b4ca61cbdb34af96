/*
 * Builds lookup tables of class relations from every source's definitions: base pairs and
 * namespace-level aliases, each keyed by a hash of the defining name, plus the base pairs re-keyed
 * by the base's name hash. Every table is sorted by hash so WithHash can find all entries of one
 * hash by binary search. Member types are gathered from every file's scopes before being finished.
 */
#include "index/class_relations.h"

#include <algorithm>

#include "index/name_hash.h"

namespace lexpaint {
namespace {

void SortByHash(std::vector<ClassRelations::Relation>& relations) {
  std::sort(relations.begin(), relations.end(),
            [](const ClassRelations::Relation& a, const ClassRelations::Relation& b) {
              return a.hash < b.hash;
            });
}

}  // namespace

ClassRelations::ClassRelations(const SourceSet& tree) {
  for (const SourceFile& source : tree.sources) {
    const FileDefinitions& definitions = source.facts.definitions;
    for (const FileDefinitions::Base& base : definitions.bases) {
      const std::string_view name = definitions.NameOf(definitions.entries[base.entry]);
      bases_.push_back({HashName(name), name, definitions.NameOf(base)});
    }
  }
  SortByHash(bases_);
  for (const SourceFile& source : tree.sources) {
    const FileDefinitions& definitions = source.facts.definitions;
    for (const FileDefinitions::Base& alias : definitions.aliases) {
      // An alias made in a function's body means nothing elsewhere.
      if (definitions.entries[alias.entry].scopeKind == Definition::kInBody) continue;
      const std::string_view name = definitions.NameOf(definitions.entries[alias.entry]);
      aliases_.push_back({HashName(name), name, definitions.NameOf(alias)});
    }
  }
  SortByHash(aliases_);
  // derived_ holds the same pairs as bases_, keyed instead by the hash of the base name, so
  // lookups by a base find the classes that derive from it; changing the keys breaks the order,
  // hence the re-sort.
  derived_ = bases_;
  for (Relation& derived : derived_) derived.hash = HashName(derived.other);
  SortByHash(derived_);
  for (const SourceFile& source : tree.sources) memberTypes_.Add(source.facts.scopes);
  memberTypes_.Finish();
}

// Needs `sorted` in hash order; returns the pointer span of entries with name's hash, empty when
// none match.
ClassRelations::Range ClassRelations::WithHash(const std::vector<Relation>& sorted,
                                               std::string_view name) {
  const std::uint32_t hash = HashName(name);
  const auto first =
      std::lower_bound(sorted.begin(), sorted.end(), hash,
                       [](const Relation& entry, std::uint32_t h) { return entry.hash < h; });
  const auto last =
      std::upper_bound(first, sorted.end(), hash,
                       [](std::uint32_t h, const Relation& entry) { return h < entry.hash; });
  return {sorted.data() + (first - sorted.begin()), sorted.data() + (last - sorted.begin())};
}

bool ClassRelations::HasBases(std::string_view name) const {
  const auto [first, last] = BasesOf(name);
  // Different names can share a hash, so only entries whose name matches exactly count.
  return std::any_of(first, last, [&](const Relation& base) { return base.name == name; });
}

}  // namespace lexpaint
