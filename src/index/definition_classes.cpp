// What the index knows of the tree's classes by their names: the one class a name means, with its
// bases, the classes made from it, the classes made in other classes' bodies, the sources that
// define them, and the types of objects that aliases and data members tell.
#include <algorithm>

#include "index/definition_index.h"

namespace lexpaint {

std::string_view DefinitionIndex::AliasedType(std::string_view name) const {
  std::string_view type;
  std::size_t matched = 0;
  const auto [first, last] = relations_.AliasesOf(name);
  for (const ClassRelations::Relation* alias = first; alias != last; ++alias) {
    if (alias->name != name) continue;
    if (!type.empty() && alias->other != type) return {};
    type = alias->other;
    ++matched;
  }
  // Every definition of the name must be such an alias.
  const auto found = Find(name);
  return found != names_.end() && found->count == matched ? type : std::string_view();
}

// An alias may lead to another, a few steps at most. A qualified type is no template's parameter,
// which the tree does not define either but may stand for any class.
std::pair<std::string_view, std::string_view> DefinitionIndex::Unaliased(
    std::string_view type, std::string_view qualifier) const {
  constexpr int kMostSteps = 4;
  for (int step = 0; step < kMostSteps && !IsClass(type); ++step) {
    const std::string_view written = AliasedType(type);
    if (written.empty()) break;
    const auto [outer, aliased] = SplitType(written);
    const bool known = IsClass(aliased) || !AliasedType(aliased).empty();
    if (!known && (outer.empty() || Find(aliased) != names_.end())) break;
    type = aliased;
    qualifier = outer;
  }
  return {type, qualifier};
}

std::string_view DefinitionIndex::DataMemberType(std::string_view owner,
                                                 std::string_view member) const {
  std::string_view type = relations_.MemberType(owner, member);
  if (!type.empty() || !relations_.HasBases(owner)) return type;
  const Classes classes = ClassAndBases(owner);
  for (std::size_t k = 1; k < classes.size && type.empty(); ++k) {
    type = relations_.MemberType(classes.names[k], member);
  }
  return type;
}

// The class bodies of a source nest or follow each other, outer ones first, as do the definitions
// in them: one pass keeps those open around each definition. A member defined outside its class
// belongs to a class of its qualifier's name on its own source, if the source has one: a template's
// members are defined beside it.
void DefinitionIndex::MarkNestedMembers(std::size_t source) {
  const FileScopes& scopes = tree_.sources[source].facts.scopes;
  const FileDefinitions& definitions = tree_.sources[source].facts.definitions;
  std::vector<std::pair<std::string_view, bool>> classes;  // by name: made in another class
  for (const FileDefinitions::Entry& entry : definitions.entries) {
    if (IsClassKind(entry.kind)) {
      classes.emplace_back(definitions.NameOf(entry), entry.scopeKind == Definition::kInClass);
    }
  }
  std::sort(classes.begin(), classes.end());
  OpenClassBodies bodies(scopes);
  for (std::size_t d = 0; d < definitions.entries.size(); ++d) {
    const FileDefinitions::Entry& entry = definitions.entries[d];
    const std::uint32_t t = ListedTarget(source, d);
    if (t == kUnlisted || members_[t] == 0) continue;
    if (entry.scopeKind == Definition::kQualified) {
      // Nested only if every class of the name on the source is.
      const auto first = std::lower_bound(classes.begin(), classes.end(),
                                          std::make_pair(definitions.ScopeOf(entry), false));
      if (first != classes.end() && first->first == definitions.ScopeOf(entry) && first->second) {
        members_[t] = kNestedMember;
      }
      continue;
    }
    const std::vector<std::uint32_t>& open = bodies.At(entry.line);
    const std::string_view owner = definitions.ScopeOf(entry);
    const auto body = std::find_if(open.rbegin(), open.rend(), [&](std::uint32_t c) {
      return scopes.Names(scopes.classes[c], owner);
    });
    if (body != open.rend() && std::next(body) != open.rend()) members_[t] = kNestedMember;
  }
}

bool DefinitionIndex::HasOuterClass(std::string_view name) const {
  const auto found = Find(name);
  if (found == names_.end()) return false;
  for (std::uint32_t t = found->first; t < found->first + found->count; ++t) {
    const FileDefinitions::Entry& entry = EntryAt(targets_[t]);
    if (IsClassKind(entry.kind) && entry.scopeKind != Definition::kInClass) return true;
  }
  return false;
}

void DefinitionIndex::MarkClassSources() {
  classSources_.assign(targets_.size(), kUnlinked);
  for (std::uint32_t t = 0; t < targets_.size(); ++t) {
    if (members_[t] == 0 || EntryAt(targets_[t]).scopeKind != Definition::kQualified) continue;
    const std::uint32_t name = LinkedName(ScopeOf(t));
    if (name == kUnlinked) continue;
    const Targets& targets = names_[name];
    std::uint32_t source = kUnlinked;
    for (std::uint32_t c = targets.first; c < targets.first + targets.count; ++c) {
      if (!IsClassKind(EntryAt(targets_[c]).kind)) continue;
      if (source != kUnlinked) {  // several classes of the name
        source = kUnlinked;
        break;
      }
      source = targets_[c].source;
    }
    classSources_[t] = source;
  }
}

bool DefinitionIndex::IsClass(std::string_view name) const {
  const auto found = Find(name);
  if (found == names_.end()) return false;
  for (std::uint32_t t = found->first; t < found->first + found->count; ++t) {
    if (IsClassKind(EntryAt(targets_[t]).kind)) return true;
  }
  return false;
}

// A name that several classes share, as in several namespaces, leaves it open which class's
// bases are meant: only the bases of a name that one class alone has are followed.
DefinitionIndex::Classes DefinitionIndex::ClassAndBases(std::string_view name) const {
  Classes classes;
  classes.names[classes.size++] = name;
  for (std::size_t k = 0; k < classes.size; ++k) {
    const auto [first, last] = relations_.BasesOf(classes.names[k]);
    // Most names have no bases, which is told before whether one class alone has the name.
    if (first == last || (k == 0 && !IsOneClass(name))) break;
    for (const ClassRelations::Relation* base = first; base != last; ++base) {
      if (base->name != classes.names[k] ||
          std::find(classes.begin(), classes.end(), base->other) != classes.end()) {
        continue;
      }
      if (!IsOneClass(base->other)) {
        classes.complete = false;
        continue;
      }
      if (classes.size == kMaxBases) {
        classes.complete = false;
        return classes;
      }
      classes.names[classes.size++] = base->other;
    }
  }
  return classes;
}

std::vector<std::string_view> DefinitionIndex::DerivedFrom(std::string_view name) const {
  std::vector<std::string_view> derived{name};
  for (std::size_t k = 0; k < derived.size(); ++k) {
    const auto [first, last] = relations_.DerivedFrom(derived[k]);
    for (const ClassRelations::Relation* made = first; made != last; ++made) {
      if (made->other != derived[k] ||
          std::find(derived.begin(), derived.end(), made->name) != derived.end()) {
        continue;
      }
      if (derived.size() == kMaxDerived + 1) break;
      derived.push_back(made->name);
    }
  }
  derived.erase(derived.begin());
  return derived;
}

// A class whose name the tree gives nothing else but its constructors, so that an object's type
// spelled so is that class.
bool DefinitionIndex::IsSoleClass(std::string_view name) const {
  const std::uint32_t linked = LinkedName(name);
  if (linked == kUnlinked) return false;
  const std::uint32_t target = ClassTarget(linked);
  if (target == kUnlinked) return false;
  return IsClassKind(EntryAt(targets_[target]).kind);
}

bool DefinitionIndex::IsOneClass(std::string_view name) const {
  const std::uint32_t linked = LinkedName(name);
  if (linked == kUnlinked) return false;
  const Targets& targets = names_[linked];
  std::size_t classes = 0;
  for (std::uint32_t t = targets.first; t < targets.first + targets.count; ++t) {
    classes += IsClassKind(EntryAt(targets_[t]).kind);
  }
  return classes == 1;
}

}  // namespace lexpaint
