/*
 * Recognizes the head of a C function defined in the old style at the ';' that seems to end it,
 * and holds it while the statements after it declare its parameters. HoldIfHead stores the head
 * and counts the declarations still allowed. Each later statement goes through Continues, which
 * counts one down. ResumeAtBody hands the head back at the '{'. OldStyleParameters then lists the
 * names in its parentheses.
 */
#include "read/old_style_head.h"

#include <algorithm>
#include <optional>
#include <string>

#include "read/declaration.h"

namespace lexpaint {

bool OldStyleHead::AwaitsDeclarations(const Tokens& statement) {
  std::size_t count = 0;
  // True only when the ')' that closes the names is the last token read so far; the name count is
  // not needed here.
  const std::optional<std::size_t> close =
      OldStyleNamesEnd(statement, SkipDecorations(statement, 0), &count);
  return close && *close + 1 == statement.size();
}

void OldStyleHead::HoldIfHead(Tokens* statement, std::size_t first) {
  std::size_t parameters = 0;
  const std::optional<std::size_t> close = OldStyleNamesEnd(*statement, first, &parameters);
  if (!close || !DeclaresOldStyleParameter(*statement, *close + 1)) return;
  // The head waits for the '{' after the other parameters' declarations.
  statement->Truncate(*close + 1);
  std::swap(*statement, head_);
  // The statement being held already holds the first declaration, so "int f(a, b) int a;" counts 2
  // and leaves 1 for "char *b;".
  parametersLeft_ = parameters - 1;
}

bool OldStyleHead::ContinuesHeld(const Tokens& statement) {
  const std::size_t i = SkipDecorations(statement, 0);
  // A typedef, or any statement once the count is spent, ends the declarations and drops the head.
  if (parametersLeft_ > 0 && i < statement.size() && !statement[i].Is("typedef")) {
    --parametersLeft_;
    return true;
  }
  head_.clear();
  return false;
}

std::vector<LocalName> OldStyleParameters(const Tokens& head) {
  std::vector<LocalName> names;
  // Walks back from the ')' over "name ," pairs and stops at the first token that is neither: for
  // "f ( a , b )" it takes b, then a, stops at '(', and the reverse gives a, b.
  std::size_t k = head.size() - 1;  // the ')'
  while (k > 0 && IsName(head[k - 1])) {
    --k;
    names.push_back({std::string(head[k].text), head[k].line});
    if (k == 0 || !head[k - 1].Is(',')) break;
    --k;
  }
  std::reverse(names.begin(), names.end());
  return names;
}

}  // namespace lexpaint
