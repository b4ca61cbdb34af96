#ifndef LEXPAINT_READ_LOCAL_DECLARATIONS_H_
#define LEXPAINT_READ_LOCAL_DECLARATIONS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "read/code_lexer.h"

namespace lexpaint {

// A name declared in a function or a template, and the lines [first, last] where it means that
// declaration: from the line of its name to the end of its scope.
struct LocalName {
  std::string name;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  // Of a variable or parameter, the name of its type where one word names it, after the word
  // that qualifies it if any: "ns::Box" of "const ns::Box<T>& b", and "Box*" for a pointer to a
  // Box; "" for "auto", a built-in type or none.
  std::string type{};
  // A member function that a class's body declares: in that body it means the class's own
  // definitions of the name, if the tree has any, rather than a local declaration.
  bool function = false;
};

// The tokens that the local scopes keep of the items they read, and the names declared in them:
// reads whether kept tokens declare a name, which one and the name of its type, and keeps the
// lines where each name means its declaration.
//
// A name is declared for the innermost group, whose `pending` index the caller hands over: the
// names from there on wait for the body of a function, lambda or statement. A name declared when
// none waits is the group's own, and moves that index past it.
class LocalDeclarations {
 public:
  static constexpr std::size_t kNoType = ~std::size_t{0};

  // The number of tokens kept.
  std::size_t size() const { return tokens_.size(); }
  // The kept token at `i`.
  Token operator[](std::size_t i) const { return tokens_[i]; }
  // Keeps `token`; the colon that LocalScopes makes up for a "::" has no text in the lexer's
  // buffer to copy from, so punctuation is kept by its character.
  void Keep(const Token& token) {
    if (token.kind == TokenType::kPunctuation) return tokens_.PushPunctuation(token.text[0]);
    tokens_.push_back(token);
  }
  // Keeps the punctuation `c`, of no line.
  void KeepPunctuation(char c) { tokens_.PushPunctuation(c); }
  // Keeps the first `count` tokens only.
  void Truncate(std::size_t count) { tokens_.Truncate(count); }

  // Whether the kept tokens [from, to) are a type followed by a name, as a parameter's (with
  // `parameter`) or a template's parameter (with `templateHead`) may be too.
  bool IsDeclaration(std::size_t from, std::size_t to, bool parameter, bool templateHead) const;
  // The kept token that names the declaration IsDeclaration accepted in [from, to).
  std::size_t DeclaredName(std::size_t from, std::size_t to) const;
  // Whether the kept tokens from `from` on hold "auto", as a structured binding's head does.
  bool HoldsAuto(std::size_t from) const;

  // Declares the kept token `token`; the kept tokens from `typeFrom` up to it name its type.
  void Declare(std::size_t* pending, std::size_t token, std::size_t typeFrom = kNoType);
  // Declares the label `token`, which means itself in its block from where it is named.
  void DeclareLabel(std::size_t* pending, const Token& token);
  // Declares the name of the declarator [from, to) after a comma, such as "*p" or "const q", if
  // it is one; true if it is.
  bool DeclareDeclarator(std::size_t* pending, std::size_t from, std::size_t to);
  // Declares the parameter that the kept tokens [from, to) declare, of a function or (with
  // `templateHead`) a template, if they do.
  void ReadParameter(std::size_t* pending, std::size_t from, std::size_t to, bool templateHead);
  // Declares the alias that the kept statement from `first` on, "using X = ..." or "typedef ...
  // X", declares.
  void DeclareAlias(std::size_t* pending, std::size_t first);
  // Declares the member function that the kept head of a class's member declaration from `first`
  // on declares, a '(' following it, if it has the shape "type name".
  void DeclareMemberFunction(std::size_t* pending, std::size_t first);
  // Adds `name`, declared where no token is kept, as one whose scope has not ended.
  void Open(LocalName name) {
    open_.push_back(names_.size());
    names_.push_back(std::move(name));
  }
  // Adds a name that means its own declaration on the lines [first, last] and nowhere else.
  void DeclareOn(std::string name, std::uint64_t first, std::uint64_t last) {
    names_.push_back({std::move(name), first, last});
  }

  // The number of names whose scope has not ended.
  std::size_t OpenCount() const { return open_.size(); }
  // Ends at `line` the scopes of the names open from the `from`th on.
  void EndNames(std::size_t from, std::uint64_t line);
  // Ends at `line` the scopes still open, and hands over the names, in the order declared.
  std::vector<LocalName> Finish(std::uint64_t line);

 private:
  std::string TypeName(std::size_t from, std::size_t to) const;

  Tokens tokens_;                  // the kept tokens of the items being read
  std::vector<std::size_t> open_;  // into names_: the names whose scope has not ended
  std::vector<LocalName> names_;
};

}  // namespace lexpaint

#endif  // LEXPAINT_READ_LOCAL_DECLARATIONS_H_
