#ifndef LEXPAINT_READ_LOCAL_SCOPES_H_
#define LEXPAINT_READ_LOCAL_SCOPES_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "read/code_lexer.h"
#include "read/local_declarations.h"
#include "read/local_items.h"

namespace lexpaint {

// Follows the scopes of C or C++ source a token at a time, directives left out, and lists the
// names declared in them: parameters of functions, lambdas and templates; local variables,
// structured bindings and the variables of for, range-for, catch, if, while and switch heads;
// the aliases a block's "using X = ...;" and "typedef ... X;" declare.
// A template's parameters belong to the declaration that follows it, a class's body included;
// a parameter of a prototype, to the prototype; a data member or a member function, to its
// class's body.
//
// It reads the way a compiler would not: a statement that has the shape "type name" followed by
// '=', ';', '(', '{', '[', ',' or ':' is taken for a declaration, whatever the words mean. A
// mistake only ever keeps a name from linking.
class LocalScopes : private LocalItems {
 public:
  // Reads the next token of the source.
  void Feed(const Token& token);
  // Adds a name that means its own declaration on the lines [first, last] and nowhere else, such
  // as a macro's parameter on the lines of its #define.
  void DeclareOn(std::string name, std::uint64_t first, std::uint64_t last) {
    declared_.DeclareOn(std::move(name), first, last);
  }
  // The next '{' opens the body of a function defined in C's old style, "int f(a, b) int a;
  // char *b; {", whose parameters, named in its head, are `parameters`: it is a block, where they
  // mean themselves. The definition finder tells, which reads the head as a declaration.
  void ExpectOldStyleBody(std::vector<LocalName> parameters) {
    oldStyleNames_ = std::move(parameters);
  }
  // Ends the input, whose last line is `lastLine`, and hands over the names, in the order
  // declared. Scopes still open end at that line.
  std::vector<LocalName> Finish(std::uint64_t lastLine);

 private:
  [[gnu::noinline]] bool ColonPending(const Token& token);
  [[gnu::noinline]] void OpenGroup(const Token& token);
  [[gnu::noinline]] void Angle(const Token& token);
  void Open(GroupKind kind);
  void OpenBrace();
  void Close(const Token& token);
  void CloseGroup(const Token& token);
  void Remember(const Token& token);
  static bool IsBrace(GroupKind kind) {
    return kind == GroupKind::kDeclarations || kind == GroupKind::kBlock ||
           kind == GroupKind::kInitializer;
  }

  bool colonPending_ = false;         // the last token was a ':' that may start a "::"
  Control control_ = Control::kNone;  // of the control word that the next '(' follows
  bool controlWordLast_ = false;      // the last token was a control word
  std::uint64_t line_ = 0;
  // The ')' fed so far, and the number of the last that closed a requires-expression's
  // parameters, whose body may follow.
  std::uint64_t closedParens_ = 0;
  std::uint64_t requiresParen_ = ~std::uint64_t{0};
  std::vector<LocalName> oldStyleNames_;  // the parameters of the body the next '{' opens
};

}  // namespace lexpaint

#endif  // LEXPAINT_READ_LOCAL_SCOPES_H_
