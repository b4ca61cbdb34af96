/*
 * Tests EvaluateCondition, which reduces a tokenized #if expression to an integer, or to nullopt
 * when the file alone cannot decide it, by looking names up in a table of macro states. It also
 * tests IntegerValue's reading of number literals, and that extreme nesting gives nullopt.
 * TokensOf builds the token lists by splitting each test string on single blanks and taking each
 * piece's kind from its first byte, so every token in a case must be written apart from its
 * neighbours.
 */
#include "read/condition.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lexpaint {
namespace {

// The tokens of `text`, words, numbers and operators apart by blanks, as a directive's are.
std::vector<ConditionToken> TokensOf(const std::string& text) {
  std::vector<ConditionToken> tokens;
  std::size_t k = 0;
  while (k < text.size()) {
    // Several blanks in a row give empty pieces, which the check below skips; after the last
    // blank, find returns npos, so the tail is taken whole and k jumps to the end.
    const std::size_t end = text.find(' ', k);
    const std::string word = text.substr(k, end == std::string::npos ? std::string::npos : end - k);
    k = end == std::string::npos ? text.size() : end + 1;
    if (word.empty()) continue;
    // The kind comes from the first byte alone, so "0x10" and "2u" are numbers, "_x" is a word,
    // and "(", "&&" or "!" are operators.
    const char c = word[0];
    const ConditionToken::Kind kind =
        std::isdigit(static_cast<unsigned char>(c))                 ? ConditionToken::kNumber
        : (std::isalpha(static_cast<unsigned char>(c)) || c == '_') ? ConditionToken::kWord
                                                                    : ConditionToken::kOperator;
    tokens.push_back({kind, word});
  }
  return tokens;
}

TEST(ConditionTest, EvaluatesWhatTheFileCanTell) {
  // GONE is marked as not defined by the file, so it reads as 0 and "defined GONE" is false. A
  // name absent from the table, like UNKNOWN, makes its part of the condition unknown. EMPTY is
  // defined but has no integer body, so "defined EMPTY" holds while "EMPTY + 1" is unknown.
  const MacroStates macros = {{"ONE", {true, 1}},
                              {"ZERO", {true, 0}},
                              {"EMPTY", {true, std::nullopt}},
                              {"GONE", {false, std::nullopt}},
                              {"VERSION", {true, 0x020100}}};
  const struct {
    std::string condition;
    std::optional<std::int64_t> value;
  } kCases[] = {
      {"1", 1},
      {"0x10 + 010 + 2u", 26},
      {"( 1 + 2 ) * 3 - 8 / 2 % 3", 8},
      {"1 << 4 >> 2", 4},
      {"- 1 < 0 && ~ 0 == - 1", 1},
      {"ONE == 1 && ZERO == 0", 1},
      {"VERSION >= 0x020000", 1},
      {"defined ONE && defined ( EMPTY )", 1},
      {"defined GONE || defined ( GONE )", 0},
      {"! defined ZERO", 0},
      {"GONE", 0},  // undefined by the file itself, so 0
      {"1 ? 2 : 3", 2},
      {"0 ? 2 : ZERO ? 4 : 5", 5},
      {"true && ! false", 1},
      // What the file cannot tell: a macro from elsewhere, a body that is no integer, a call.
      {"UNKNOWN", std::nullopt},
      {"defined UNKNOWN", std::nullopt},
      {"EMPTY + 1", std::nullopt},
      {"HAS_FEATURE ( x )", std::nullopt},
      {"UNKNOWN ? 1 : 2", std::nullopt},
      {"UNKNOWN ? 1 : 1", 1},
      // ... unless the rest decides it.
      {"0 && UNKNOWN", 0},
      {"UNKNOWN && defined GONE", 0},
      {"1 || UNKNOWN", 1},
      {"defined ONE || HAS_FEATURE ( x )", 1},
      // Malformed or past telling.
      {"1 / 0", std::nullopt},
      {"( 1", std::nullopt},
      {"1 2", std::nullopt},
      {"", std::nullopt},
      {"1 << 64", std::nullopt},
  };
  // The expected values follow C precedence: "( 1 + 2 ) * 3 - 8 / 2 % 3" is 9 - (4 % 3) = 9 - 1 =
  // 8, and "0x10 + 010 + 2u" is 16 + 8 + 2 = 26. "UNKNOWN ? 1 : 1" is still 1 because both
  // branches agree.
  for (const auto& c : kCases) {
    EXPECT_EQ(EvaluateCondition(TokensOf(c.condition), macros), c.value) << c.condition;
  }
}

TEST(ConditionTest, IntegerValues) {
  const struct {
    const char* number;
    std::optional<std::int64_t> value;
  } kCases[] = {{"0", 0},
                {"42", 42},
                {"0x2A", 42},
                {"052", 42},
                {"42UL", 42},
                {"1'000", 1000},
                {"1.5", std::nullopt},
                {"09", std::nullopt},
                {"0x", std::nullopt},
                {"99999999999999999999", std::nullopt}};
  // 0x2A, 052 and 42UL are all 42. A fraction, a 9 after a leading 0, a bare 0x, and a value too
  // large for int64 all give nullopt.
  for (const auto& c : kCases) EXPECT_EQ(IntegerValue(c.number), c.value) << c.number;
}

// A condition nested past any sensible depth is unknown rather than deep on the stack.
TEST(ConditionTest, DeepNestingIsUnknown) {
  std::string deep;
  for (int k = 0; k < 100000; ++k) deep += "( ";
  deep += "1";
  for (int k = 0; k < 100000; ++k) deep += " )";
  // The only operand is the literal 1, so an empty macro table suffices. Nested 100000 deep, the
  // answer is nullopt even though the value would be 1.
  EXPECT_EQ(EvaluateCondition(TokensOf(deep), {}), std::nullopt);
}

}  // namespace
}  // namespace lexpaint
