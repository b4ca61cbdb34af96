#include "read/directive_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace lexpaint {
namespace {

DirectiveWord DirectiveWordOf(const Token& word) {
  static constexpr std::pair<std::string_view, DirectiveWord> kWords[] = {
      {"define", DirectiveWord::kDefine}, {"undef", DirectiveWord::kUndef},
      {"if", DirectiveWord::kIf},         {"ifdef", DirectiveWord::kIfdef},
      {"ifndef", DirectiveWord::kIfndef}, {"elif", DirectiveWord::kElif},
      {"else", DirectiveWord::kElse},     {"endif", DirectiveWord::kEndif}};
  for (const auto& [text, directive] : kWords) {
    if (word.Is(text)) return directive;
  }
  return DirectiveWord::kOther;
}

// Adds `token` to a condition's tokens; an operator of two characters comes as two punctuation
// tokens side by side.
void AddConditionToken(const Token& token, std::vector<ConditionToken>& condition) {
  static constexpr std::string_view kPairs[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
  switch (token.kind) {
    case TokenType::kIdentifier:
      condition.push_back({ConditionToken::kWord, std::string(token.text)});
      return;
    case TokenType::kNumber:
      condition.push_back({ConditionToken::kNumber, std::string(token.text)});
      return;
    case TokenType::kPunctuation:
      if (!condition.empty() && condition.back().kind == ConditionToken::kOperator &&
          condition.back().text.size() == 1) {
        const std::string pair = condition.back().text + std::string(token.text);
        for (const std::string_view known : kPairs) {
          if (pair == known) {
            condition.back().text = pair;
            return;
          }
        }
      }
      condition.push_back({ConditionToken::kOperator, std::string(token.text)});
      return;
    default:  // a literal: no condition the file can tell
      condition.push_back({ConditionToken::kOperator, "\""});
  }
}

}  // namespace

// "#if 0" is one with a single argument, the number 0.
Directive DirectiveReader::Read(CodeLexer& lexer, LocalScopes* locals) {
  Directive directive;
  Token next;
  if (!lexer.Next(&next) || next.kind == TokenType::kDirectiveEnd) return directive;
  directive.word = DirectiveWordOf(next);
  directive.line = next.line;
  if (directive.word == DirectiveWord::kDefine) {
    ReadDefine(lexer, locals, &directive);
    return directive;
  }
  const bool condition =
      directive.word == DirectiveWord::kIf || directive.word == DirectiveWord::kElif;
  int args = 0;
  bool firstIsZero = false;
  // Two operators apart in the text are two operators, as "& &" is.
  const char* lastEnd = nullptr;
  while (lexer.Next(&next) && next.kind != TokenType::kDirectiveEnd) {
    if (condition) {
      if (next.text.data() != lastEnd) lastEnd = nullptr;
      if (lastEnd == nullptr && next.kind == TokenType::kPunctuation &&
          !directive.condition.empty() &&
          directive.condition.back().kind == ConditionToken::kOperator) {
        directive.condition.push_back({ConditionToken::kOperator, std::string(next.text)});
      } else {
        AddConditionToken(next, directive.condition);
      }
      lastEnd = next.text.data() + next.text.size();
    } else if (args == 0 && IsName(next)) {
      directive.subject = std::string(next.text);
    }
    if (args++ > 0) continue;
    firstIsZero = next.kind == TokenType::kNumber && next.text == "0";
  }
  directive.zero = args == 1 && firstIsZero;
  return directive;
}

// Reads a #define after its word: the macro's name, and the parameters of a function-like macro,
// whose name the '(' follows with no blank. Each parameter means itself on the lines of the
// directive, wherever it stands there.
void DirectiveReader::ReadDefine(CodeLexer& lexer, LocalScopes* locals, Directive* directive) {
  Token next;
  if (!lexer.Next(&next) || next.kind == TokenType::kDirectiveEnd) return;
  const std::uint64_t firstLine = next.line;
  const char* nameEnd = nullptr;
  if (IsName(next)) {
    directive->macro = Found{std::string(next.text), next.line};
    nameEnd = next.text.data() + next.text.size();
  }
  if (!lexer.Next(&next)) return;
  macroParameters_.clear();
  const bool functionLike = nameEnd != nullptr && next.Is('(') && next.text.data() == nameEnd;
  if (functionLike) {
    while (lexer.Next(&next) && next.kind != TokenType::kDirectiveEnd && !next.Is(')')) {
      if (IsName(next)) macroParameters_.emplace_back(next.text);
    }
  } else if (next.kind == TokenType::kNumber) {
    // An object-like macro whose body is one number, as "#define VERSION 3" or "#define X 0x10".
    directive->value = IntegerValue(next.text);
  }
  // A template in the body declares its parameters there, as a template outside one does.
  std::optional<LocalScopes> templated;
  while (next.kind != TokenType::kDirectiveEnd && lexer.Next(&next)) {
    if (next.kind != TokenType::kDirectiveEnd) directive->value.reset();  // more than one number
    if (locals == nullptr || next.kind == TokenType::kDirectiveEnd) continue;
    if (!templated && next.Is("template")) templated.emplace();
    if (templated) templated->Feed(next);
  }
  if (locals == nullptr) return;
  for (std::string& parameter : macroParameters_) {
    locals->DeclareOn(std::move(parameter), firstLine, next.line);
  }
  if (!templated) return;
  for (LocalName& local : templated->Finish(next.line)) {
    // A class in the body has no stretch of its own to tell its member functions by.
    if (local.function) continue;
    locals->DeclareOn(std::move(local.name), local.first, std::min(local.last, next.line));
  }
}

void DirectiveReader::Follow(const Directive& directive, int bracketLevel) {
  if (!conditionals_.empty() && directive.word != DirectiveWord::kDefine) {
    conditionals_.back().guard.clear();
  }
  switch (directive.word) {
    case DirectiveWord::kDefine:
      if (!directive.macro) return;
      if (!conditionals_.empty() && conditionals_.back().guard == directive.macro->name) {
        SetTaken(conditionals_.back(), Taken::kYes);  // an include guard
      }
      if (!conditionals_.empty()) conditionals_.back().guard.clear();
      return Tell(directive.macro->name, {true, directive.value});
    case DirectiveWord::kUndef:
      if (!directive.subject.empty()) Tell(directive.subject, {false, std::nullopt});
      return;
    default:
      return Branch(directive, bracketLevel);
  }
}

// A macro that a branch which may not be taken defines may or may not be defined after it.
void DirectiveReader::Tell(const std::string& name, MacroState state) {
  if (deadBranches_ > 0) return;
  if (unknownBranches_ > 0) {
    macros_.erase(name);
  } else {
    macros_[name] = state;
  }
}

DirectiveReader::Taken DirectiveReader::TakenIf(const Directive& directive) const {
  if (directive.word == DirectiveWord::kIf || directive.word == DirectiveWord::kElif) {
    const std::optional<std::int64_t> value = EvaluateCondition(directive.condition, macros_);
    if (!value) return Taken::kUnknown;
    return *value != 0 ? Taken::kYes : Taken::kNo;
  }
  const auto found = macros_.find(directive.subject);
  if (directive.subject.empty() || found == macros_.end()) return Taken::kUnknown;
  const bool defined = found->second.defined;
  return defined == (directive.word == DirectiveWord::kIfdef) ? Taken::kYes : Taken::kNo;
}

void DirectiveReader::Branch(const Directive& directive, int bracketLevel) {
  switch (directive.word) {
    case DirectiveWord::kIf:
      return PushConditional(!directive.zero, bracketLevel, TakenIf(directive));
    case DirectiveWord::kIfdef:
      return PushConditional(true, bracketLevel, TakenIf(directive));
    case DirectiveWord::kIfndef: {
      const Taken taken = TakenIf(directive);
      PushConditional(true, bracketLevel, taken);
      if (taken == Taken::kUnknown) conditionals_.back().guard = directive.subject;
      return;
    }
    case DirectiveWord::kElif:
      if (!conditionals_.empty()) {
        NextBranch(conditionals_.back(), directive.zero, bracketLevel, TakenIf(directive));
      }
      return;
    case DirectiveWord::kElse:
      if (!conditionals_.empty()) {
        NextBranch(conditionals_.back(), false, bracketLevel, Taken::kYes);
      }
      return;
    case DirectiveWord::kEndif:
      if (conditionals_.empty()) return;
      ends_[conditionals_.back().id - 1] = directive.line;
      PopConditional();
      return;
    default:
      return;
  }
}

void DirectiveReader::PushConditional(bool reading, int bracketLevel, Taken taken) {
  conditionals_.push_back({reading, reading, false, bracketLevel, ++lastConditional_});
  ends_.push_back(0);
  ++unknownBranches_;  // as a conditional's branch starts, until SetTaken tells
  skippedBranches_ += reading ? 0 : 1;
  SetTaken(conditionals_.back(), taken);
}

void DirectiveReader::PopConditional() {
  SetTaken(conditionals_.back(), Taken::kUnknown);
  unknownBranches_ -= 1;
  skippedBranches_ -= conditionals_.back().reading ? 0 : 1;
  conditionals_.pop_back();
}

// Moves the current branch of `c` from what it was to `taken`, keeping the counts of branches
// that are not taken or unknown.
void DirectiveReader::SetTaken(Conditional& c, Taken taken) {
  if (c.current == Taken::kNo) --deadBranches_;
  if (c.current == Taken::kUnknown) --unknownBranches_;
  c.current = taken;
  if (taken == Taken::kNo) ++deadBranches_;
  if (taken == Taken::kUnknown) ++unknownBranches_;
}

// At an #elif or #else: decides whether the branch it starts is read, and whether it is taken,
// from its own condition (`own`) and those of the branches before it.
void DirectiveReader::NextBranch(Conditional& c, bool zero, int bracketLevel, Taken own) {
  if (c.taken && bracketLevel != c.bracketLevel) c.closed = true;
  skippedBranches_ -= c.reading ? 0 : 1;
  c.reading = !c.closed && !zero;
  skippedBranches_ += c.reading ? 0 : 1;
  c.taken |= c.reading;
  c.bracketLevel = bracketLevel;
  c.someTaken |= c.current == Taken::kYes;
  c.noneTaken &= c.current == Taken::kNo;
  ++c.branch;
  Taken taken = Taken::kUnknown;
  if (c.someTaken || own == Taken::kNo) {
    taken = Taken::kNo;
  } else if (c.noneTaken) {
    taken = own;
  }
  SetTaken(c, taken);
}

}  // namespace lexpaint
