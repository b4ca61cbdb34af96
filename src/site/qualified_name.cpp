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
// line. A file's definitions are found in the order of their lines, a scope's before what it
// holds, so the search runs back from `inner` and stops at the line before the one found.
std::optional<std::size_t> ScopeEntry(const FileDefinitions& definitions, std::size_t inner) {
  const FileDefinitions::Entry& entry = definitions.entries[inner];
  const std::string_view scope = definitions.ScopeOf(entry);
  const auto isScope = [&](std::size_t e) {
    const FileDefinitions::Entry& candidate = definitions.entries[e];
    return e != inner && candidate.line <= entry.line &&
           IsScopeOf(entry.scopeKind, candidate.kind) && definitions.NameOf(candidate) == scope;
  };
  std::optional<std::size_t> found;
  for (std::size_t e = inner; e-- > 0;) {
    if (isScope(e) && (!found || definitions.entries[e].line > definitions.entries[*found].line)) {
      found = e;
    }
    if (found && definitions.entries[e].line < definitions.entries[*found].line) break;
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
