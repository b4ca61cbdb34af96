#include "read/directive_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace lexpaint {
namespace {

DirectiveWord DirectiveWordOf(const Token& word) {
  static constexpr std::pair<std::string_view, DirectiveWord> kWords[] = {
      {"define", DirectiveWord::kDefine}, {"if", DirectiveWord::kIf},
      {"ifdef", DirectiveWord::kIfdef},   {"ifndef", DirectiveWord::kIfndef},
      {"elif", DirectiveWord::kElif},     {"else", DirectiveWord::kElse},
      {"endif", DirectiveWord::kEndif}};
  for (const auto& [text, directive] : kWords) {
    if (word.Is(text)) return directive;
  }
  return DirectiveWord::kOther;
}

}  // namespace

// Only the directive's word and its first argument matter: "#if 0" is one with a single argument,
// the number 0.
Directive DirectiveReader::Read(CodeLexer& lexer, LocalScopes* locals) {
  Directive directive;
  Token next;
  if (!lexer.Next(&next) || next.kind == TokenType::kDirectiveEnd) return directive;
  directive.word = DirectiveWordOf(next);
  if (directive.word == DirectiveWord::kDefine) {
    ReadDefine(lexer, locals, &directive);
    return directive;
  }
  int args = 0;
  bool firstIsZero = false;
  while (lexer.Next(&next) && next.kind != TokenType::kDirectiveEnd) {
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
  if (nameEnd != nullptr && next.Is('(') && next.text.data() == nameEnd) {
    while (lexer.Next(&next) && next.kind != TokenType::kDirectiveEnd && !next.Is(')')) {
      if (IsName(next)) macroParameters_.emplace_back(next.text);
    }
  }
  // A template in the body declares its parameters there, as a template outside one does.
  std::optional<LocalScopes> templated;
  while (next.kind != TokenType::kDirectiveEnd && lexer.Next(&next)) {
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

void DirectiveReader::Branch(const Directive& directive, int bracketLevel) {
  switch (directive.word) {
    case DirectiveWord::kIf:
      return PushConditional(!directive.zero, bracketLevel);
    case DirectiveWord::kIfdef:
    case DirectiveWord::kIfndef:
      return PushConditional(true, bracketLevel);
    case DirectiveWord::kElif:
    case DirectiveWord::kElse:
      if (!conditionals_.empty()) {
        NextBranch(conditionals_.back(), directive.word == DirectiveWord::kElif && directive.zero,
                   bracketLevel);
      }
      return;
    case DirectiveWord::kEndif:
      if (!conditionals_.empty()) PopConditional();
      return;
    default:
      return;
  }
}

void DirectiveReader::PushConditional(bool reading, int bracketLevel) {
  conditionals_.push_back({reading, reading, false, bracketLevel});
  skippedBranches_ += reading ? 0 : 1;
}

void DirectiveReader::PopConditional() {
  skippedBranches_ -= conditionals_.back().reading ? 0 : 1;
  conditionals_.pop_back();
}

// At an #elif or #else: decides whether the branch it starts is read.
void DirectiveReader::NextBranch(Conditional& c, bool zero, int bracketLevel) {
  if (c.taken && bracketLevel != c.bracketLevel) c.closed = true;
  skippedBranches_ -= c.reading ? 0 : 1;
  c.reading = !c.closed && !zero;
  skippedBranches_ += c.reading ? 0 : 1;
  c.taken |= c.reading;
  c.bracketLevel = bracketLevel;
}

}  // namespace lexpaint
