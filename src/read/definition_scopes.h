#ifndef LEXPAINT_READ_DEFINITION_SCOPES_H_
#define LEXPAINT_READ_DEFINITION_SCOPES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "read/code_lexer.h"
#include "read/declaration_words.h"
#include "read/definition_finder.h"

namespace lexpaint {

// The scopes that a file's declarations stand in, as the definition finder opens and closes them
// at their braces, and the definitions made in them, each with the scope it is made in.
class DefinitionScopes {
 public:
  // What a scope's declarations may define: anything at namespace scope; anything but namespaces
  // in a class; enumerators in an enum; types and type aliases in a function's body or a block.
  enum class Kind { kDeclarations, kClass, kEnum, kBody };

  // A scope, and what the finder keeps with it while it is open.
  struct Scope {
    Kind kind = Kind::kDeclarations;
    // Of a class scope, whose constructors have no return type; of a namespace or an enum, its
    // name; of a member function's body defined outside its class, the class.
    std::string className;
    std::uint64_t firstLine = 0;
    Tokens outer;  // the declaration the scope's body stands in, to go on after it
    bool keepOuter = false;
    int depth = 0;           // parentheses and braces open in an enum body
    bool itemStart = true;   // an enum body is at the start of an enumerator
    bool anonymous = false;  // an anonymous namespace
  };

  DefinitionScopes() { scopes_.emplace_back(); }  // the file's

  // The innermost scope open.
  Scope& Innermost() { return scopes_.back(); }
  const Scope& Innermost() const { return scopes_.back(); }
  // The number of scopes open, the file's included.
  std::size_t Count() const { return scopes_.size(); }

  // Opens a scope of `kind` inside the innermost one, from `firstLine` on, and returns it.
  Scope& Open(Kind kind, std::string className, std::uint64_t firstLine);
  // Closes the innermost scope, which is not the file's.
  void Close() { scopes_.pop_back(); }
  // Closes the function and enum bodies that are innermost, down to a namespace or class scope.
  void LeaveBodies();

  // Records the definition of `name` as a `kind`, made in the innermost scope that has a name, is
  // a class's or is a body, or with `qualifier`, in the scope that it names; returns it.
  Definition& Add(Found name, Definition::Kind kind, std::optional<std::string> qualifier = {});
  // Whether the definitions recorded from now on are inactive (Definition::inactive).
  void SetInactive(bool inactive) { inactive_ = inactive; }
  // Hands over the definitions recorded, in the order they were made.
  std::vector<Definition> TakeDefinitions() { return std::move(definitions_); }

 private:
  void SetScope(Definition& definition) const;

  std::vector<Scope> scopes_;
  std::vector<Definition> definitions_;
  bool inactive_ = false;
};

}  // namespace lexpaint

#endif  // LEXPAINT_READ_DEFINITION_SCOPES_H_
