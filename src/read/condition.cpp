/*
 * Works out the value of an #if or #elif condition from tokens that are already split, using only
 * what the file's own directives say about macros. EvaluateCondition runs a ConditionParser once.
 * Conditional handles "?:" and calls Binary, which climbs precedence levels over Unary, and Unary
 * reaches Primary for numbers, defined and words. Every step yields an optional value, where
 * nullopt means the file cannot tell. ok_ turning false, or tokens left over, makes the whole
 * result unknown. IntegerValue reads number tokens for Primary.
 */
#include "read/condition.h"

#include <cctype>
#include <limits>

namespace lexpaint {
namespace {

using Value = std::optional<std::int64_t>;

// Precedence climbing over the tokens of one condition. A value of nullopt is one the file cannot
// tell; `ok_` turns false at anything malformed, which makes the whole condition unknown.
class ConditionParser {
 public:
  ConditionParser(const std::vector<ConditionToken>& tokens, const MacroStates& macros)
      : tokens_(tokens), macros_(macros) {}

  Value Run() {
    const Value value = Conditional();
    // Tokens left over, as in "1 2", mean the expression did not end where the condition does, so
    // the value is unknown.
    if (!ok_ || next_ != tokens_.size()) return std::nullopt;
    return value;
  }

 private:
  // Nested deeper than this, a condition is taken for unknown rather than risk the stack.
  static constexpr int kMostDepth = 64;

  bool At(std::string_view op) const {
    return next_ < tokens_.size() && tokens_[next_].kind == ConditionToken::kOperator &&
           tokens_[next_].text == op;
  }
  bool Take(std::string_view op) {
    if (!At(op)) return false;
    ++next_;
    return true;
  }

  Value Conditional() {
    // Conditional and Unary share depth_, so each parenthesized level counts twice toward
    // kMostDepth.
    if (++depth_ > kMostDepth) ok_ = false;
    const Value condition = Binary(0);
    Value result = condition;
    if (ok_ && Take("?")) {
      const Value then = Conditional();
      if (!Take(":")) ok_ = false;
      const Value otherwise = Conditional();
      if (condition) {
        result = *condition != 0 ? then : otherwise;
      } else {
        // With an unknown condition, the result is known only when both branches agree: "X ? 1 :
        // 1" gives 1, while "X ? 1 : 2" gives nullopt.
        result = then && otherwise && *then == *otherwise ? then : std::nullopt;
      }
    }
    --depth_;
    return result;
  }

  // The binary operators, loosest first.
  static int PrecedenceOf(std::string_view op) {
    static constexpr std::pair<std::string_view, int> kLevels[] = {
        {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
        {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
        {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
    for (const auto& [text, level] : kLevels) {
      if (op == text) return level;
    }
    return 0;
  }

  Value Binary(int least) {
    Value left = Unary();
    while (ok_ && next_ < tokens_.size() && tokens_[next_].kind == ConditionToken::kOperator) {
      const std::string& op = tokens_[next_].text;
      const int level = PrecedenceOf(op);
      // Stopping at equal precedence makes Binary(level) take only tighter operators on the right,
      // so equal ones fold left to right: "8 - 2 - 1" gives (8-2)-1 = 5. A level of 0, as for ")"
      // or ":", ends the loop and leaves the token to the caller.
      if (level == 0 || level <= least) break;
      ++next_;
      const Value right = Binary(level);
      left = Apply(op, left, right);
    }
    return left;
  }

  static Value Apply(std::string_view op, Value a, Value b) {
    // A side that decides the result alone decides it, whatever the other is.
    if (op == "&&") {
      // "0 && X" gives 0 and "1 || X" gives 1 even when X is unknown, but "1 && X" stays unknown.
      if ((a && *a == 0) || (b && *b == 0)) return 0;
      return a && b ? Value(1) : std::nullopt;
    }
    if (op == "||") {
      if ((a && *a != 0) || (b && *b != 0)) return 1;
      return a && b ? Value(0) : std::nullopt;
    }
    if (!a || !b) return std::nullopt;
    const std::int64_t x = *a, y = *b;
    // Unsigned arithmetic wraps as the preprocessor's does; nothing here overflows a signed value.
    const auto wrap = [](std::uint64_t v) { return static_cast<std::int64_t>(v); };
    const auto ux = static_cast<std::uint64_t>(x), uy = static_cast<std::uint64_t>(y);
    if (op == "*") return wrap(ux * uy);
    if (op == "+") return wrap(ux + uy);
    if (op == "-") return wrap(ux - uy);
    if (op == "/" || op == "%") {
      // Division by zero and INT64_MIN / -1, which would overflow, give no value.
      if (y == 0 || (x == std::numeric_limits<std::int64_t>::min() && y == -1)) return std::nullopt;
      return op == "/" ? x / y : x % y;
    }
    if (op == "<<" || op == ">>") {
      // Shift counts outside 0..63 are not defined for a 64-bit value, so they give no value.
      if (y < 0 || y > 63) return std::nullopt;
      return op == "<<" ? wrap(ux << y) : x >> y;
    }
    if (op == "<") return x < y;
    if (op == ">") return x > y;
    if (op == "<=") return x <= y;
    if (op == ">=") return x >= y;
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "&") return x & y;
    if (op == "^") return x ^ y;
    return x | y;  // "|"
  }

  Value Unary() {
    if (next_ >= tokens_.size()) {
      ok_ = false;
      return std::nullopt;
    }
    if (++depth_ > kMostDepth) {
      ok_ = false;
      return std::nullopt;
    }
    Value value;
    if (Take("!")) {
      const Value operand = Unary();
      value = operand ? Value(*operand == 0) : std::nullopt;
    } else if (Take("~")) {
      const Value operand = Unary();
      value = operand ? Value(~*operand) : std::nullopt;
    } else if (Take("-")) {
      const Value operand = Unary();
      // Negating through unsigned arithmetic lets INT64_MIN wrap to itself instead of overflowing.
      value = operand ? Value(static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(*operand)))
                      : std::nullopt;
    } else if (Take("+")) {
      value = Unary();
    } else if (Take("(")) {
      value = Conditional();
      if (!Take(")")) ok_ = false;
    } else {
      value = Primary();
    }
    --depth_;
    return value;
  }

  Value Primary() {
    // Unary has already checked that next_ is in range, so this read stays in bounds.
    const ConditionToken& token = tokens_[next_++];
    switch (token.kind) {
      case ConditionToken::kNumber:
        return IntegerValue(token.text);
      case ConditionToken::kWord:
        return token.text == "defined" ? Defined() : Word(token.text);
      default:
        ok_ = false;
        return std::nullopt;
    }
  }

  Value Defined() {
    const bool parenthesized = Take("(");
    // "defined" followed by no name, such as "defined()" or "defined" at the end, makes the
    // condition malformed.
    if (next_ >= tokens_.size() || tokens_[next_].kind != ConditionToken::kWord) {
      ok_ = false;
      return std::nullopt;
    }
    const std::string& name = tokens_[next_++].text;
    if (parenthesized && !Take(")")) ok_ = false;
    const auto found = macros_.find(name);
    // A macro the file never mentions may be set by the build, so it is unknown rather than 0.
    if (found == macros_.end()) return std::nullopt;
    return found->second.defined ? 1 : 0;
  }

  // A function-like macro's call is past telling: its arguments are passed over.
  Value Word(const std::string& word) {
    if (At("(")) {
      // open counts nesting, and the loop stops just past the ")" that matches the first "(". If
      // none matches, next_ ends at the end of the tokens.
      for (int open = 0; next_ < tokens_.size(); ++next_) {
        if (At("(")) ++open;
        if (At(")") && --open == 0) {
          ++next_;
          break;
        }
      }
      return std::nullopt;
    }
    if (word == "true") return 1;
    if (word == "false") return 0;
    const auto found = macros_.find(word);
    if (found == macros_.end()) return std::nullopt;
    if (!found->second.defined) return 0;  // undefined by the file itself: 0, as C reads it
    return found->second.value;
  }

  const std::vector<ConditionToken>& tokens_;
  const MacroStates& macros_;
  std::size_t next_ = 0;
  int depth_ = 0;
  bool ok_ = true;
};

}  // namespace

std::optional<std::int64_t> EvaluateCondition(const std::vector<ConditionToken>& tokens,
                                              const MacroStates& macros) {
  return ConditionParser(tokens, macros).Run();
}

std::optional<std::int64_t> IntegerValue(std::string_view number) {
  std::size_t end = number.size();
  // Suffixes are stripped from the end: "10ull" becomes "10".
  while (end > 0 && (number[end - 1] == 'u' || number[end - 1] == 'U' || number[end - 1] == 'l' ||
                     number[end - 1] == 'L')) {
    --end;
  }
  number = number.substr(0, end);
  if (number.empty()) return std::nullopt;
  int base = 10;
  std::size_t first = 0;
  // "0x" alone has size 2, so it falls to the octal branch, where 'x' is no digit and the result
  // is nullopt.
  if (number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
    base = 16;
    first = 2;
  } else if (number.size() > 1 && number[0] == '0') {
    base = 8;
    first = 1;
  }
  std::uint64_t value = 0;
  for (std::size_t k = first; k < number.size(); ++k) {
    const char c = number[k];
    if (c == '\'') continue;  // a digit separator
    int digit;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    // This rejects any value that would pass the uint64 maximum before the next digit is added.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  // Values above INT64_MAX wrap to negative here: "0xFFFFFFFFFFFFFFFF" becomes -1.
  return static_cast<std::int64_t>(value);
}

}  // namespace lexpaint
