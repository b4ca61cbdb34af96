#ifndef LEXPAINT_READ_CONDITION_H_
#define LEXPAINT_READ_CONDITION_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lexpaint {

// What a file's own directives have told of a macro so far: defined, with the value of its body
// where that is one integer, or undefined by #undef.
struct MacroState {
  bool defined = false;
  std::optional<std::int64_t> value;
};
using MacroStates = std::unordered_map<std::string, MacroState>;

// A token of a condition: a word, a number, or an operator of one or two characters.
struct ConditionToken {
  enum Kind : unsigned char { kWord, kNumber, kOperator };
  Kind kind;
  std::string text;
};

// The value of the condition of an #if or #elif, as far as the file alone tells: integers and
// their operators, defined(X) and defined X, and the macros of `macros`. A macro the file neither
// defines nor undefines comes from the build or from another file: a condition that needs its
// value has none, unless the rest decides it ("0 && X", "1 || X"). So does anything else that the
// file cannot tell, such as a function-like macro's call, a character literal or a cast.
std::optional<std::int64_t> EvaluateCondition(const std::vector<ConditionToken>& tokens,
                                              const MacroStates& macros);

// The value of a number as a condition reads it: decimal, octal or hexadecimal, with any of the
// suffixes u, l and ll; none for anything else, such as a floating number.
std::optional<std::int64_t> IntegerValue(std::string_view number);

}  // namespace lexpaint

#endif  // LEXPAINT_READ_CONDITION_H_
