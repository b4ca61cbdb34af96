#include "read/local_scopes.h"

#include <algorithm>

#include "read/local_words.h"

namespace lexpaint {

using namespace local_words;

// The common tokens take the short way through here, the rarer ones calls of their own, so that
// this stays light.
void LocalScopes::Feed(const Token& token) {
  line_ = token.line;
  classes_ = ClassesOf(token);
  const char c = token.Punctuation();
  if (colonPending_ && ColonPending(token)) return;
  switch (c) {
    case '(':
    case '[':
      OpenGroup(token);
      break;
    case ')':
    case ']':
    case '}':
      Close(token);
      break;
    case '{':
      OpenBrace();
      break;
    case ';':
      while (groups_.size() > 1 && groups_.back().kind == GroupKind::kTemplateHead) {
        groups_.pop_back();
      }
      EndItem(token);
      break;
    case ',':
      if (groups_.back().angles > 0) {
        ItemToken(token);
      } else {
        EndItem(token);
      }
      break;
    case ':':
      colonPending_ = true;  // remembered once the next token tells whether it starts "::"
      return;
    case '<':
    case '>':
      Angle(token);
      break;
    default:
      if ((previousWord_ & kGoto) != 0 && IsNameWord(token))
        declared_.DeclareLabel(&groups_.back().pending, token);
      ItemToken(token);
  }
  Remember(token);
}

// The ':' before `token` starts a "::" or stands alone; true if `token` is taken in with it.
bool LocalScopes::ColonPending(const Token& token) {
  colonPending_ = false;
  static constexpr Token kColon{TokenType::kPunctuation, ":", 0};
  if (token.Is(':')) {  // "::", part of a name
    ItemToken(kColon);
    ItemToken(token);
    Remember(token);
    previous_ = '\0';  // a ':' right after "::" starts no other "::"
    return true;
  }
  Colon(kColon);
  Remember(kColon);
  return false;
}

void LocalScopes::OpenGroup(const Token& token) {
  const char c = token.Punctuation();
  Group& group = groups_.back();
  const bool structured = c == '[' && StatementLike(group) && IsStructuredBinding(group);
  const bool bracketed = c == '[' && group.kind == GroupKind::kBrackets && group.structured;
  if (structured) {
    group.state = ItemState::kDeclared;
    declared_.Truncate(group.itemStart);
  } else if (group.angles == 0) {
    ItemToken(token);  // a terminator of a statement's head
  }
  const Control control = c == '(' ? control_ : Control::kNone;
  const bool lambda = c == '(' && previous_ == ']';
  Open(c == '(' ? GroupKind::kParentheses : GroupKind::kBrackets);
  groups_.back().control = control;
  groups_.back().lambdaParameters = lambda;
  groups_.back().structured = structured || bracketed;
}

// A '<' or '>': of a template's head, of template arguments, of "->", or an operator.
void LocalScopes::Angle(const Token& token) {
  Group& group = groups_.back();
  if (token.Is('<')) {
    if (previousIsWord_ && (previousWord_ & kTemplate) != 0) return Open(GroupKind::kTemplateHead);
    if (previousIsWord_ && (previousWord_ & kOperator) == 0) ++group.angles;
  } else if (previous_ == '-') {
    group.arrow = true;
  } else if (group.angles > 0) {
    --group.angles;
  } else if (group.kind == GroupKind::kTemplateHead) {
    return CloseGroup(token);
  }
  ItemToken(token);
}

void LocalScopes::Remember(const Token& token) {
  const char c = token.Punctuation();
  const char before = previous_;
  const unsigned wordBefore = previousWord_;
  previousIsWord_ = IsWord(token);
  previousWord_ = previousIsWord_ ? classes_ : 0;
  previous_ = c;
  const bool afterControlWord = controlWordLast_;
  controlWordLast_ = false;
  if (previousIsWord_) {
    const unsigned controls = previousWord_ & (kCondition | kFor | kCatch);
    if ((previousWord_ & kRequires) != 0) {
      // A requires-expression stands where an expression may: after another "requires", '=',
      // an operator or an opening parenthesis. Elsewhere "requires" starts a clause, whose
      // parentheses hold a constraint.
      const bool expression = (wordBefore & kRequires) != 0 || before == '=' || before == '&' ||
                              before == '|' || before == '(' || before == ',' || before == '!';
      control_ = expression ? Control::kRequires : Control::kNone;
    } else if (controls != 0) {
      control_ = controls == kFor     ? Control::kFor
                 : controls == kCatch ? Control::kCatch
                                      : Control::kCondition;
      controlWordLast_ = true;
    } else if ((previousWord_ & kConstexpr) == 0 &&
               !(afterControlWord && (previousWord_ & kKeyword) == 0)) {
      // No name follows a control word but a macro that stands for constexpr or for nothing,
      // as in "if _GLIBCXX17_CONSTEXPR (...)".
      control_ = Control::kNone;
    }
  } else if (c != '!') {
    control_ = Control::kNone;
  }
}

void LocalScopes::Open(GroupKind kind) {
  Group group{kind};
  group.itemStart = declared_.size();
  group.owned = group.pending = declared_.OpenCount();
  groups_.push_back(group);
}

void LocalScopes::OpenBrace() {
  while (groups_.size() > 1 && groups_.back().kind == GroupKind::kTemplateHead) {
    groups_.pop_back();
  }
  Group& group = groups_.back();
  // The body of a requires-expression, "requires { ... }" or "requires (T x) { ... }", is an
  // expression: the template's parameters wait on for the declaration after it.
  const bool requiresBody =
      (previousWord_ & kRequires) != 0 || (previous_ == ')' && requiresParen_ == closedParens_);
  if (requiresBody) {
    Open(GroupKind::kInitializer);
    return;
  }
  if (StatementLike(group) && !group.controlStatement && declared_.size() > group.itemStart) {
    Decide(group);  // T x{...}
  }
  const bool pending = declared_.OpenCount() > group.pending;
  // A lambda without parameters has its body right after its captures.
  const bool bodyFollows =
      (pending && (previous_ == ')' || (previousWord_ & kBodyTail) != 0 || group.arrow)) ||
      previous_ == ']' || group.lambdaNext;
  group.lambdaNext = false;
  const bool afterName = (previousIsWord_ && (previousWord_ & kBodyTail) == 0) || previous_ == '>';
  const bool oldStyleBody = !oldStyleNames_.empty();
  GroupKind kind = GroupKind::kInitializer;
  bool receives = false;
  bool classBody = false;
  switch (group.kind) {
    case GroupKind::kDeclarations:
      DecideMember(group, false);  // int x{0};
      classBody = group.typeKey && !group.namespaceKey;
      receives = true;
      if (oldStyleBody) {
        kind = GroupKind::kBlock;
        for (LocalName& name : oldStyleNames_) declared_.Open(std::move(name));
      } else if (group.equals && !bodyFollows) {
        kind = GroupKind::kInitializer;
      } else if (group.namespaceKey && !(group.linkage && previous_ == ')')) {
        kind = GroupKind::kDeclarations;  // not the body of extern "C" int f()
      } else if (group.enumKey && previous_ != ')') {
        kind = GroupKind::kInitializer;
      } else if (group.typeKey && previous_ != ')') {  // not "struct S* f() {"
        kind = GroupKind::kDeclarations;
      } else if (group.initColon && afterName) {
        receives = false;  // a member's initializer: the constructor's body comes later
      } else if (bodyFollows || group.parens) {
        kind = GroupKind::kBlock;
      }
      break;
    case GroupKind::kBlock:
      if (bodyFollows || (group.state == ItemState::kHead && declared_.size() == group.itemStart)) {
        kind = GroupKind::kBlock;
        receives = true;
      }
      break;
    default:
      if (bodyFollows) {
        kind = GroupKind::kBlock;
        receives = true;
      } else if (previous_ == '(') {
        kind = GroupKind::kBlock;  // a statement expression, ({ ... })
      }
  }
  group.arrow = false;
  oldStyleNames_.clear();
  const std::size_t owned = receives ? group.pending : declared_.OpenCount();
  Open(kind);
  groups_.back().owned = owned;
  groups_.back().classBody = classBody && kind == GroupKind::kDeclarations;
}

void LocalScopes::Close(const Token& token) {
  const char c = token.Punctuation();
  closedParens_ += c == ')';
  const auto matches = [c](GroupKind kind) {
    if (c == ')') return kind == GroupKind::kParentheses;
    if (c == ']') return kind == GroupKind::kBrackets;
    return kind == GroupKind::kDeclarations || kind == GroupKind::kBlock ||
           kind == GroupKind::kInitializer;
  };
  // A closer that matches no open group is passed over; one that skips groups closes them too,
  // but a ')' or ']' never closes a brace.
  std::size_t match = groups_.size() - 1;
  while (match > 0 && !matches(groups_[match].kind)) {
    if (c != '}' && IsBrace(groups_[match].kind)) return;
    --match;
  }
  if (match == 0) return;
  while (groups_.size() > match + 1) CloseGroup(token);
  CloseGroup(token);
}

// Closes the innermost group, at `token`.
void LocalScopes::CloseGroup(const Token& token) {
  Group& group = groups_.back();
  if (IsBrace(group.kind)) {
    declared_.EndNames(group.owned, token.line);
  } else if (group.kind == GroupKind::kParentheses && !StatementLike(group)) {
    ReadParameter(group.itemStart, declared_.size(), false);
  } else if (group.kind == GroupKind::kTemplateHead) {
    ReadParameter(group.itemStart, declared_.size(), true);
  } else if (group.kind == GroupKind::kBrackets && group.structured) {
    if (declared_.size() == group.itemStart + 1 && IsNameWord(declared_[group.itemStart])) {
      Declare(group.itemStart);
    }
  }
  declared_.Truncate(group.itemStart);
  const Group closed = group;
  groups_.pop_back();
  Group& parent = groups_.back();
  if (closed.structured && closed.kind == GroupKind::kBrackets && parent.pending == closed.owned) {
    parent.pending = declared_.OpenCount();  // the bindings belong to the statement's scope
  }
  switch (closed.kind) {
    case GroupKind::kParentheses:
      parent.arrow = false;
      parent.lambdaNext |= closed.lambdaParameters;
      if (closed.control == Control::kRequires) {
        requiresParen_ = closedParens_;
        return;
      }
      if (closed.control != Control::kNone && parent.kind == GroupKind::kBlock) {
        ResetItem(parent);
        parent.controlStatement = true;
        return;
      }
      parent.parens = true;
      if (Keeps(parent)) declared_.KeepPunctuation(')');
      return;
    case GroupKind::kBrackets:
      if (Keeps(parent)) declared_.KeepPunctuation(']');
      return;
    case GroupKind::kTemplateHead:
      if (Keeps(parent)) declared_.KeepPunctuation('>');
      return;
    case GroupKind::kBlock:
      if (parent.kind == GroupKind::kDeclarations ||
          (parent.kind == GroupKind::kBlock &&
           (parent.state == ItemState::kHead || parent.state == ItemState::kOther))) {
        ResetItem(parent);  // a function's body, or a statement's, ends it
      }
      return;
    case GroupKind::kDeclarations:
      // A namespace or extern "C" block ends its declaration; a class's goes on to its ';'.
      if (parent.namespaceKey) ResetItem(parent);
      return;
    default:
      return;
  }
}

std::vector<LocalName> LocalScopes::Finish(std::uint64_t lastLine) {
  return declared_.Finish(std::max(lastLine, line_));
}

}  // namespace lexpaint
