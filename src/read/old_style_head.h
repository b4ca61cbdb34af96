#ifndef LEXPAINT_READ_OLD_STYLE_HEAD_H_
#define LEXPAINT_READ_OLD_STYLE_HEAD_H_

#include <cstddef>
#include <utility>
#include <vector>

#include "read/code_lexer.h"
#include "read/local_scopes.h"

namespace lexpaint {

// The head of a function defined in C's old style, "int f(a, b)" of "int f(a, b) int a; char *b;
// {", which names its parameters in its parentheses and declares them after them. The definition
// finder reads it as a declaration that a ';' ends, and holds it here from there to its body's '{',
// through the declarations of the parameters.
class OldStyleHead {
 public:
  // Whether `statement`, read so far, is such a head up to the ')' after its parameters' names,
  // whose declarations follow: "struct s *p;" is one.
  static bool AwaitsDeclarations(const Tokens& statement);

  // At the ';' that ends `*statement`, whose first token after its decorations is at `first`:
  // holds its tokens up to the ')' if it is a head followed by its first parameter's declaration.
  void HoldIfHead(Tokens* statement, std::size_t first);

  // Whether `statement`, which a ';' ends, declares a parameter of the head held; one that cannot
  // drops the head.
  bool Continues(const Tokens& statement) { return !head_.empty() && ContinuesHeld(statement); }

  // At a '{', which opens the body of the function whose head is held if no other statement came
  // after its parameters' declarations: then puts the head into the empty `*statement` and returns
  // true. Drops the head either way.
  bool ResumeAtBody(Tokens* statement) {
    if (head_.empty()) return false;
    const bool body = statement->empty();
    if (body) std::swap(*statement, head_);
    head_.clear();
    return body;
  }

  // Forgets the head held, if any.
  void Drop() { head_.clear(); }

 private:
  bool ContinuesHeld(const Tokens& statement);

  Tokens head_;
  std::size_t parametersLeft_ = 0;  // the declarations that may still come before its '{'
};

// The names of the parameters in the parentheses that end `head`, "int f(a, b)", in order.
std::vector<LocalName> OldStyleParameters(const Tokens& head);

}  // namespace lexpaint

#endif  // LEXPAINT_READ_OLD_STYLE_HEAD_H_
