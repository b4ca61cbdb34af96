#include "site/qualified_name.h"

#include <optional>
#include <vector>

namespace lexpaint {
namespace {

constexpr int kMostScopes = 6;

bool IsScopeOf(Definition::ScopeKind scope, Definition::Kind kind) {
  switch (scope) {
    case Definition::kInClass:
      return IsClassKind(kind);
    case Definition::kInNamespace:
      return kind == Definition::kNamespace;
    case Definition::kInEnum:
      return kind == Definition::kEnum;
    default:
      return false;
  }
}

// The entry that defines the scope of `inner`: the last of its name and kind at or before its
// line.
std::optional<std::size_t> ScopeEntry(const FileDefinitions& definitions, std::size_t inner) {
  const FileDefinitions::Entry& entry = definitions.entries[inner];
  const std::string_view scope = definitions.ScopeOf(entry);
  std::optional<std::size_t> found;
  for (std::size_t e = 0; e < definitions.entries.size(); ++e) {
    const FileDefinitions::Entry& candidate = definitions.entries[e];
    if (e == inner || candidate.line > entry.line || !IsScopeOf(entry.scopeKind, candidate.kind) ||
        definitions.NameOf(candidate) != scope) {
      continue;
    }
    if (!found || candidate.line >= definitions.entries[*found].line) found = e;
  }
  return found;
}

}  // namespace

std::string QualifiedName(const FileDefinitions& definitions, std::size_t entry) {
  std::vector<std::string_view> parts = {definitions.NameOf(definitions.entries[entry])};
  for (int level = 0; level < kMostScopes; ++level) {
    const FileDefinitions::Entry& inner = definitions.entries[entry];
    const std::string_view scope = definitions.ScopeOf(inner);
    if (inner.scopeKind == Definition::kNoScope || inner.scopeKind == Definition::kInBody ||
        scope.empty()) {
      break;
    }
    parts.push_back(scope);
    if (inner.scopeKind == Definition::kQualified) break;
    const std::optional<std::size_t> outer = ScopeEntry(definitions, entry);
    if (!outer) break;
    entry = *outer;
  }
  std::string name;
  for (std::size_t k = parts.size(); k-- > 0;) {
    name.append(parts[k]);
    if (k > 0) name.append("::");
  }
  return name;
}

}  // namespace lexpaint
