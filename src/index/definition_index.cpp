#include "index/definition_index.h"

#include <algorithm>
#include <cstring>

#include "index/definition_merge.h"
#include "read/code_lexer.h"
#include "read/source_files.h"

namespace lexpaint {
namespace {

// The first eight bytes of `word`; a word shorter than that is padded with zeros and its size
// stands in its last byte, so two such words are the same if their prefixes are. The eighth byte
// of a name that can link is never a size, as no such name holds a control character.
std::uint64_t Prefix(std::string_view word) {
  char bytes[8] = {};
  std::memcpy(bytes, word.data(), std::min<std::size_t>(word.size(), 8));
  if (word.size() < 8) bytes[7] = static_cast<char>(word.size());
  std::uint64_t prefix;
  std::memcpy(&prefix, bytes, 8);
  return prefix;
}

// Whether a definition of a source file is seen by that file's translation unit alone: a macro,
// an enumerator, or an internal definition (Definition::internal) but a member function, which a
// virtual call through a base may reach. Another type may be declared in a header, as "struct
// S;", and named through it.
bool KeptInItsFile(const FileDefinitions::Entry& entry) {
  switch (entry.kind) {
    case Definition::kMacro:
    case Definition::kEnumerator:
      return true;
    case Definition::kFunction:
      return entry.internal && entry.scopeKind != Definition::kInClass;
    default:
      return entry.internal;
  }
}

// Whether a definition made so is made in a scope that has a name: a class, namespace or enum, or
// its qualifier.
bool IsNamedScope(Definition::ScopeKind kind) {
  return kind != Definition::kNoScope && kind != Definition::kInBody;
}

}  // namespace

DefinitionIndex::DefinitionIndex(const SourceSet& tree, unsigned threads)
    : tree_(tree), relations_(tree) {
  const std::vector<std::vector<SortedDefinition>> parts = SortedParts(tree, threads);
  std::size_t count = 0;
  for (const std::vector<SortedDefinition>& part : parts) count += part.size();
  all_.reserve(count);
  targets_.reserve(count);
  const SortedDefinition* previous = nullptr;
  bool linkable = false;  // the current name can be a link target
  bool added = false;     // names_ ends with the current name
  MergeParts(parts, [&](const SortedDefinition& s) {
    all_.push_back({s.name, s.line, s.place.source, s.kind});
    if (previous == nullptr || !SameName(s, *previous)) {
      linkable = s.word;
      added = false;
    }
    previous = &s;
    if (s.kind == Definition::kNamespace) namespaces_.push_back(Hash(s.name));
    if (s.kind == Definition::kNamespace || s.kind == Definition::kEnum) {
      const FileDefinitions::Entry& entry = EntryAt(s.place);
      if (IsNamedScope(entry.scopeKind)) {
        nestedScopes_.push_back(
            NestKey(s.name, tree_.sources[s.place.source].facts.definitions.ScopeOf(entry)));
      }
    }
    if (s.kind == Definition::kNamespace || !linkable) return;
    if (!added) {
      names_.push_back({s.name, static_cast<std::uint32_t>(targets_.size()), 0, 0});
      added = true;
    }
    ++names_.back().count;
    names_.back().macro |= s.kind == Definition::kMacro;
    targets_.push_back(s.place);
  });
  std::sort(namespaces_.begin(), namespaces_.end());
  namespaces_.erase(std::unique(namespaces_.begin(), namespaces_.end()), namespaces_.end());
  std::sort(nestedScopes_.begin(), nestedScopes_.end());
  nestedScopes_.erase(std::unique(nestedScopes_.begin(), nestedScopes_.end()), nestedScopes_.end());
  std::size_t capacity = 16;
  while (capacity < 2 * names_.size()) capacity *= 2;
  table_.assign(capacity, Slot{0, 0});
  // Eight bits for each slot of the table, so sixteen or more for each name.
  int filterBits = 3;
  while (std::size_t{1} << (filterBits - 3) < capacity) ++filterBits;
  filterShift_ = 32 - filterBits;
  filter_.assign((std::size_t{1} << filterBits) / 64, 0);
  for (std::size_t n = 0; n < names_.size(); ++n) {
    if (names_[n].count > kMaxLinkedDefinitions) continue;
    const std::uint64_t hash = Hash(names_[n].name);
    const std::uint32_t bit = static_cast<std::uint32_t>(hash) >> filterShift_;
    filter_[bit / 64] |= std::uint64_t{1} << bit % 64;
    std::size_t slot = hash & (capacity - 1);
    while (table_[slot].hashAndName != 0) slot = (slot + 1) & (capacity - 1);
    table_[slot] = {hash << 32 | (n + 1), Prefix(names_[n].name)};
  }
  classTargets_.reset(new std::atomic<std::uint32_t>[names_.size()]);
  for (std::size_t n = 0; n < names_.size(); ++n) {
    classTargets_[n].store(kUnknownClass, std::memory_order_relaxed);
  }
  NumberListedTargets();
  MarkTagAliases();
  MarkMembers();
  MarkClassSources();
  MarkUnseen();
}

void DefinitionIndex::NumberListedTargets() {
  firstDefinitions_.reserve(tree_.sources.size() + 1);
  firstDefinitions_.push_back(0);
  for (const SourceFile& source : tree_.sources) {
    firstDefinitions_.push_back(firstDefinitions_.back() + source.facts.definitions.entries.size());
  }
  listedTargets_.assign(firstDefinitions_.back(), kUnlisted);
  for (const Targets& targets : names_) {
    if (!HasList(targets)) continue;
    for (std::uint32_t t = targets.first; t < targets.first + targets.count; ++t) {
      listedTargets_[firstDefinitions_[targets_[t].source] + targets_[t].definition] = t;
    }
  }
}

std::uint32_t DefinitionIndex::LinkedName(std::string_view word, std::uint32_t wordHash) const {
  const std::uint64_t hash = wordHash;
  const std::uint32_t bit = static_cast<std::uint32_t>(hash) >> filterShift_;
  if ((filter_[bit / 64] >> bit % 64 & 1) == 0) return kUnlinked;
  const std::uint64_t prefix = Prefix(word);
  const std::size_t mask = table_.size() - 1;
  for (std::size_t slot = hash & mask; table_[slot].hashAndName != 0; slot = (slot + 1) & mask) {
    if (table_[slot].hashAndName >> 32 != hash || table_[slot].prefix != prefix) continue;
    const auto name = static_cast<std::uint32_t>(table_[slot].hashAndName - 1);
    if (word.size() < 8 || names_[name].name == word) return name;
  }
  return kUnlinked;
}

const FileDefinitions::Entry& DefinitionIndex::EntryAt(Place place) const {
  return tree_.sources[place.source].facts.definitions.entries[place.definition];
}

std::vector<std::uint32_t> DefinitionIndex::ListOrder(const NameList& name) const {
  std::vector<std::uint32_t> order;
  order.reserve(name.count);
  std::vector<char> taken(name.count, 0);
  const auto take = [&](std::uint32_t i) {
    order.push_back(name.first + i);
    taken[i] = 1;
  };
  const auto kindAt = [&](std::uint32_t i) { return EntryAt(targets_[name.first + i]).kind; };
  const auto sourceAt = [&](std::uint32_t i) { return targets_[name.first + i].source; };
  // The targets are sorted by source, so the first type of a source takes the functions of its run.
  std::uint32_t runEnd = 0;  // the end of the run of the source of the last type taken
  for (std::uint32_t t = 0; t < name.count; ++t) {
    if (!IsTypeKind(kindAt(t))) continue;
    take(t);
    if (t < runEnd) continue;
    std::uint32_t runStart = t;
    for (; runStart > 0 && sourceAt(runStart - 1) == sourceAt(t);) --runStart;
    for (runEnd = t + 1; runEnd < name.count && sourceAt(runEnd) == sourceAt(t);) ++runEnd;
    for (std::uint32_t f = runStart; f < runEnd; ++f) {
      if (!taken[f] && kindAt(f) == Definition::kFunction) take(f);
    }
  }
  for (std::uint32_t f = 0; f < name.count; ++f) {
    if (!taken[f] && kindAt(f) == Definition::kFunction) take(f);
  }
  for (std::uint32_t r = 0; r < name.count; ++r) {
    if (!taken[r]) take(r);
  }
  return order;
}

// Only a name with several definitions is told apart, so only listed targets are marked.
void DefinitionIndex::MarkTagAliases() {
  tagAliases_.assign(targets_.size(), 0);
  for (std::size_t source = 0; source < tree_.sources.size(); ++source) {
    const FileDefinitions& definitions = tree_.sources[source].facts.definitions;
    for (const FileDefinitions::Base& alias : definitions.aliases) {
      if (definitions.NameOf(alias) != definitions.NameOf(definitions.entries[alias.entry]))
        continue;
      const std::uint32_t t = ListedTarget(source, alias.entry);
      if (t != kUnlisted) tagAliases_[t] = 1;
    }
  }
}

// Out-of-class definitions are members if their qualifier names a class of the tree.
void DefinitionIndex::MarkMembers() {
  members_.assign(targets_.size(), 0);
  scopeHashes_.assign(targets_.size(), 0);
  for (std::size_t t = 0; t < targets_.size(); ++t) {
    const FileDefinitions::Entry& entry = EntryAt(targets_[t]);
    if (IsNamedScope(entry.scopeKind)) {
      scopeHashes_[t] = Hash(ScopeOf(static_cast<std::uint32_t>(t))) | 1;
    }
    members_[t] = entry.scopeKind == Definition::kInClass ||
                  (entry.scopeKind == Definition::kQualified && IsClass(ScopeOf(t)));
  }
  for (std::size_t source = 0; source < tree_.sources.size(); ++source) MarkNestedMembers(source);
}

// A type made in a function's body is seen on its source alone, and so is a definition in a branch
// that its file tells is not taken. A source file that is compiled rather than included, and that
// no file of the tree includes, keeps to itself and the files it includes what no other
// translation unit can name (KeptInItsFile). Its other types, and their
// members, another file may name only as an opaque type ("struct S;") or reach through a base
// class, so they are meant there only where nothing else of the name is. No other file can call a
// member function of its classes that have no bases, except through a missed include: such a
// function alone is no guess worth a link.
void DefinitionIndex::MarkUnseen() {
  seen_.assign(targets_.size(), kSeenAnywhere);
  for (std::uint32_t t = 0; t < targets_.size(); ++t) {
    const FileDefinitions::Entry& entry = EntryAt(targets_[t]);
    const SourceFile& source = tree_.sources[targets_[t].source];
    if (entry.scopeKind == Definition::kInBody || entry.inactive) {
      seen_[t] = kSeenInItsSource;
    } else if (source.includedBy.empty() && HasCompiledExtension(tree_.files[source.file].path)) {
      const bool ownMember = entry.scopeKind == Definition::kInClass &&
                             entry.kind == Definition::kFunction &&
                             !relations_.HasBases(ScopeOf(t));
      if (KeptInItsFile(entry)) {
        seen_[t] = kSeenByIncluders;
      } else if (ownMember) {
        seen_[t] = kSeenBesideOthers;
      } else if (IsTypeKind(entry.kind) || entry.scopeKind == Definition::kInClass) {
        seen_[t] = kSeenOtherwiseUnmet;
      }
    }
  }
}

std::uint64_t DefinitionIndex::NestKey(std::string_view name, std::string_view scope) {
  return std::uint64_t{Hash(name)} << 32 | Hash(scope);
}

std::vector<DefinitionIndex::Targets>::const_iterator DefinitionIndex::Find(
    std::string_view name) const {
  const auto found =
      std::lower_bound(names_.begin(), names_.end(), name,
                       [](const Targets& targets, std::string_view n) { return targets.name < n; });
  return found != names_.end() && found->name == name ? found : names_.end();
}

std::string_view DefinitionIndex::ScopeOf(std::uint32_t target) const {
  const Place place = targets_[target];
  const FileDefinitions& definitions = tree_.sources[place.source].facts.definitions;
  return definitions.ScopeOf(definitions.entries[place.definition]);
}

}  // namespace lexpaint
