/*
 * Keeps a stack of open scopes whose bottom entry is the file's own, so it is never empty, and
 * records each definition with the scope the stack shows when Add is called. The finder opens and
 * closes scopes at their braces with Open, Close and LeaveBodies. Add takes the scope from
 * SetScope, which walks the stack from the innermost entry outward and stops at the first body,
 * class, enum or named scope. An anonymous namespace gives no scope of its own but makes what is
 * defined inside it internal.
 */
#include "read/definition_scopes.h"

#include <algorithm>

namespace lexpaint {

DefinitionScopes::Scope& DefinitionScopes::Open(Kind kind, std::string className,
                                                std::uint64_t firstLine) {
  Scope& scope = scopes_.emplace_back();
  scope.kind = kind;
  scope.className = std::move(className);
  scope.firstLine = firstLine;
  return scope;
}

void DefinitionScopes::LeaveBodies() {
  // The size check keeps the file's scope, so a stray closing brace never empties the stack.
  while (scopes_.size() > 1 &&
         (scopes_.back().kind == Kind::kBody || scopes_.back().kind == Kind::kEnum)) {
    scopes_.pop_back();
  }
}

Definition& DefinitionScopes::Add(Found name, Definition::Kind kind,
                                  std::optional<std::string> qualifier) {
  Definition& added = definitions_.emplace_back();
  added.name = std::move(name.name);
  added.kind = kind;
  added.line = name.line;
  if (qualifier) {
    added.scopeKind = Definition::kQualified;
    added.scope = std::move(*qualifier);
  } else if (kind != Definition::kMacro) {  // a macro is in no scope, wherever it is defined
    SetScope(added);
  }
  // The whole stack is searched: in "namespace a { namespace { struct S {...}; } }", S gets scope
  // "a" and is internal.
  added.internal =
      kind != Definition::kMacro && std::any_of(scopes_.begin(), scopes_.end(),
                                                [](const Scope& scope) { return scope.anonymous; });
  added.inactive = inactive_;
  return added;
}

void DefinitionScopes::SetScope(Definition& definition) const {
  // The loop stops before index 0, the file's scope, so a definition with no enclosing scope keeps
  // kNoScope.
  for (std::size_t k = scopes_.size(); k-- > 1;) {
    const Scope& scope = scopes_[k];
    if (scope.kind == Kind::kBody) {
      definition.scopeKind = Definition::kInBody;
      return;
    }
    // An unnamed declarations scope, such as an anonymous namespace, is passed over, so the search
    // goes on to the scope around it.
    if (scope.kind == Kind::kClass || scope.kind == Kind::kEnum || !scope.className.empty()) {
      definition.scopeKind = scope.kind == Kind::kClass  ? Definition::kInClass
                             : scope.kind == Kind::kEnum ? Definition::kInEnum
                                                         : Definition::kInNamespace;
      definition.scope = scope.className;
      return;
    }
  }
}

}  // namespace lexpaint
