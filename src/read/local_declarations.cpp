#include "read/local_declarations.h"

#include <algorithm>
#include <optional>
#include <string>

#include "read/local_words.h"

namespace lexpaint {

using namespace local_words;

// A label is named after "goto" or before its ':'.
void LocalDeclarations::DeclareLabel(std::size_t* pending, const Token& token) {
  const std::size_t at = tokens_.size();
  Keep(token);
  Declare(pending, at);
  tokens_.Truncate(at);
}

// A constructor's "explicit C" has the shape "type name" too; a friend, which is no member, is
// never declared. The name lasts to the end of the class's body, before any template parameters
// that wait for the declaration's end.
void LocalDeclarations::DeclareMemberFunction(std::size_t* pending, std::size_t first) {
  const std::size_t end = tokens_.size();
  if (!IsDeclaration(first, end, false, false)) return;
  const std::size_t at = DeclaredName(first, end);
  if ((ClassesOf(tokens_[at - 1]) & kOperator) != 0) return;  // "operator bool", a conversion
  for (std::size_t i = first; i < at; ++i) {
    if ((ClassesOf(tokens_[i]) & kStatementStart) != 0) return;  // a friend after its template
  }
  const Token name = tokens_[at];
  open_.insert(open_.begin() + static_cast<std::ptrdiff_t>(*pending), names_.size());
  ++*pending;
  names_.push_back({std::string(name.text), name.line, name.line, std::string(), true});
}

// The alias of "using X = ...;", or the last word of "typedef ... X;" where it is a name: a
// pointer to function's name stands in parentheses, whose tokens are not kept.
void LocalDeclarations::DeclareAlias(std::size_t* pending, std::size_t first) {
  const std::size_t end = tokens_.size();
  if (end < first + 2) return;
  if (tokens_[first].Is("using")) {
    if (end >= first + 3 && IsNameWord(tokens_[first + 1]) && tokens_[first + 2].Is('=')) {
      Declare(pending, first + 1);
    }
  } else if (IsNameWord(tokens_[end - 1])) {
    Declare(pending, end - 1);
  }
}

bool LocalDeclarations::DeclareDeclarator(std::size_t* pending, std::size_t from, std::size_t to) {
  while (from < to && (tokens_[from].Is('*') || tokens_[from].Is('&') ||
                       (ClassesOf(tokens_[from]) & kNoName) != 0)) {
    ++from;
  }
  if (from + 1 != to || !IsNameWord(tokens_[from])) return false;
  Declare(pending, from);
  return true;
}

// Whether the tokens [from, to) are a type followed by a name. A parameter's type may not end
// with an elaborated-type keyword or a cv-qualifier, which the name of a type would follow, but
// in a template's head "class T" declares T.
bool LocalDeclarations::IsDeclaration(std::size_t from, std::size_t to, bool parameter,
                                      bool templateHead) const {
  while (from < to && (tokens_[from].Is(']') || tokens_[from].Is(')'))) ++from;  // attributes
  while (to > from && tokens_[to - 1].Is(']')) --to;                             // array bounds
  if (to - from < 2 || !IsNameWord(tokens_[to - 1])) return false;
  const Token first = tokens_[from];
  if (IsWord(first) ? (ClassesOf(first) & kStatementStart) != 0 : !parameter) return false;
  int angles = 0;
  for (std::size_t i = from; i + 1 < to; ++i) {
    const Token t = tokens_[i];
    const char c = t.Punctuation();
    if (c == '<') ++angles;
    if (c == '>' && angles > 0 && !tokens_[i - 1].Is('-')) --angles;
    if (angles > 0 && c != '>') continue;  // template arguments may hold any expression
    if (t.kind == TokenType::kPunctuation && !MayStandInDeclaration(c)) return false;
    if (c == '>' && i > from && tokens_[i - 1].Is('-')) return false;  // p->x
    if (c == '.' && !(i + 2 < to && tokens_[i + 1].Is('.') && tokens_[i + 2].Is('.'))) {
      if (!(i >= from + 2 && tokens_[i - 1].Is('.') && tokens_[i - 2].Is('.')) &&
          !(i > from && tokens_[i - 1].Is('.') && i + 1 < to && tokens_[i + 1].Is('.'))) {
        return false;  // a member: a.b
      }
    }
  }
  const Token before = tokens_[to - 2];
  const char b = before.Punctuation();
  if (IsWord(before)) {
    const unsigned classes = ClassesOf(before);
    if ((classes & kStatementStart) != 0) return false;
    return !(parameter && !templateHead && (classes & kNoName) != 0);
  }
  return b == '>' || b == '*' || b == '&' || b == '.';
}

// The name of a declaration that IsDeclaration accepted in [from, to): the last token before the
// ']' of any array bounds.
std::size_t LocalDeclarations::DeclaredName(std::size_t from, std::size_t to) const {
  std::size_t name = to - 1;
  while (name > from && tokens_[name].Is(']')) --name;
  return name;
}

// A default argument after '=' is left out.
void LocalDeclarations::ReadParameter(std::size_t* pending, std::size_t from, std::size_t to,
                                      bool templateHead) {
  int angles = 0;
  for (std::size_t i = from; i < to; ++i) {
    const char c = tokens_[i].Punctuation();
    if (c == '<') ++angles;
    if (c == '>' && angles > 0) --angles;
    if (c == '=' && angles == 0) {
      to = i;  // a default argument
      break;
    }
  }
  if (IsDeclaration(from, to, true, templateHead)) {
    Declare(pending, DeclaredName(from, to), templateHead ? kNoType : from);
  }
}

bool LocalDeclarations::HoldsAuto(std::size_t from) const {
  for (std::size_t i = from; i < tokens_.size(); ++i) {
    if ((ClassesOf(tokens_[i]) & kAuto) != 0) return true;
  }
  return false;
}

void LocalDeclarations::Declare(std::size_t* pending, std::size_t token, std::size_t typeFrom) {
  const Token t = tokens_[token];
  const bool owned = open_.size() == *pending;
  open_.push_back(names_.size());
  names_.push_back({std::string(t.text), t.line, t.line,
                    typeFrom == kNoType ? std::string() : TypeName(typeFrom, token)});
  if (owned) *pending = open_.size();
}

// The last word outside template arguments that is no keyword, if no keyword such as "auto" or
// "int" is the type's last word; followed by '*' for a pointer to it.
std::string LocalDeclarations::TypeName(std::size_t from, std::size_t to) const {
  int angles = 0;
  std::optional<std::size_t> last;
  std::optional<std::size_t> qualifier;  // of `last`
  bool scoped = false;                   // "::" since the last word
  bool pointer = false;
  for (std::size_t i = from; i < to; ++i) {
    const Token t = tokens_[i];
    if (t.Is('<')) ++angles;
    if (t.Is('>') && angles > 0) --angles;
    if (angles == 0 && t.Is('*')) pointer = true;
    if (angles == 0 && t.Is(':')) scoped = true;
    if (angles > 0 || !IsWord(t)) continue;
    const unsigned classes = ClassesOf(t);
    if ((classes & kKeyword) == 0) {
      qualifier = scoped ? last : std::nullopt;
      last = i;
    } else if ((classes & kQualifier) == 0) {
      last.reset();  // int, auto, struct...
      qualifier.reset();
    }
    scoped = false;
  }
  if (!last) return std::string();
  std::string type;
  if (qualifier) type.append(tokens_[*qualifier].text).append("::");
  type.append(tokens_[*last].text);
  if (pointer) type += '*';
  return type;
}

void LocalDeclarations::EndNames(std::size_t from, std::uint64_t line) {
  if (from >= open_.size()) return;
  for (std::size_t k = from; k < open_.size(); ++k) names_[open_[k]].last = line;
  open_.resize(from);
}

std::vector<LocalName> LocalDeclarations::Finish(std::uint64_t line) {
  EndNames(0, line);
  return std::move(names_);
}

}  // namespace lexpaint
