/*
 * Decides, a token at a time, which items of the open groups declare a local name: statements of a
 * block or a control's parentheses, parameters in parentheses or a template head, members of a
 * class body, and the names of a structured binding. Each group on groups_ moves through item
 * states: kHead while its kept tokens may still head a declaration, kDeclarator after a comma,
 * kDeclared once a name was declared, kOther once nothing more is sought, and kAlias. Tokens are
 * kept in declared_ from the group's itemStart until Decide or DecideMember reads them and
 * truncates them away. A ';' also ends the names still waiting from the group's pending index on.
 */
#include "read/local_items.h"

#include "read/local_words.h"

namespace lexpaint {

using namespace local_words;

bool LocalItems::StatementLike(const Group& group) const {
  return group.kind == GroupKind::kBlock ||
         (group.kind == GroupKind::kParentheses &&
          (group.control == Control::kCondition || group.control == Control::kFor));
}

// Only these groups keep tokens: a statement or class member while its head or declarator is still
// open, every parameter list, and a structured binding's brackets.
bool LocalItems::Keeps(const Group& group) const {
  if (StatementLike(group)) {
    return group.state == ItemState::kHead || group.state == ItemState::kDeclarator;
  }
  if (group.kind == GroupKind::kDeclarations) {
    return group.classBody &&
           (group.state == ItemState::kHead || group.state == ItemState::kDeclarator);
  }
  return group.kind == GroupKind::kParentheses || group.kind == GroupKind::kTemplateHead ||
         (group.kind == GroupKind::kBrackets && group.structured);
}

// Drops the item's kept tokens and clears its per-item state (state, angles, flags such as equals
// or typeKey), but keeps what belongs to the group as a whole, such as itemStart and pending.
void LocalItems::ResetItem(Group& group) {
  declared_.Truncate(group.itemStart);
  const Group kept = group;
  group = Group{kept.kind};
  group.control = kept.control;
  group.itemStart = kept.itemStart;
  group.owned = kept.owned;
  group.pending = kept.pending;
  group.structured = kept.structured;
  group.classBody = kept.classBody;
}

void LocalItems::Colon(const Token& token) {
  Group& group = groups_.back();
  switch (group.kind) {
    case GroupKind::kDeclarations:
      // An access specifier such as "public:" ends an item that declared nothing; any other colon,
      // as in a bit-field or a base clause, is remembered so that DecideMember declares no class
      // key's name.
      if ((previousWord_ & kAccess) != 0) {
        ResetItem(group);
      } else {
        group.initColon = true;
      }
      return;
    case GroupKind::kBlock:
      if (group.state == ItemState::kHead) {
        // A head of one token, as in "done:", declares that label; one whose first word has
        // kLabel, as in "case 3:", declares nothing.
        const std::size_t head = declared_.size() - group.itemStart;
        if (head <= 1 || (ClassesOf(declared_[group.itemStart]) & kLabel) != 0) {
          if (head == 1 && IsNameWord(declared_[group.itemStart])) Declare(group.itemStart);
          ResetItem(group);  // a label, or a case
          return;
        }
      }
      break;
    default:
      break;
  }
  // Outside template arguments, a colon ends a head as in "for (auto x : v)", so x is decided
  // here.
  if (StatementLike(group) && group.angles == 0) {
    if (group.state == ItemState::kHead || group.state == ItemState::kDeclarator) Decide(group);
    return;
  }
  ItemToken(token);
}

void LocalItems::EndItem(const Token& token) {
  Group& group = groups_.back();
  group.lambdaNext = false;
  const bool semicolon = token.Is(';');
  if (StatementLike(group)) {
    if (group.state == ItemState::kHead || group.state == ItemState::kDeclarator) Decide(group);
    // After a comma, the next declarator is read alone: in "int a, *b" only "*b" is kept.
    if (!semicolon) {
      if (group.state == ItemState::kDeclared) {
        group.state = ItemState::kDeclarator;
        group.itemStart = declared_.size();
      }
      return;
    }
    if (group.kind == GroupKind::kBlock) {
      if (group.state == ItemState::kAlias) declared_.DeclareAlias(&group.pending, group.itemStart);
      // Names still waiting for a body that a ';' shows never came, such as a function
      // declaration's parameters, end on this line.
      declared_.EndNames(group.pending, token.line);
      ResetItem(group);
    } else if (group.control == Control::kFor) {
      // Only the first part of a for's parentheses may declare; the condition and increment are
      // skipped.
      group.state = ItemState::kOther;  // the condition and the increment declare nothing
    } else {
      ResetItem(group);
    }
    return;
  }
  switch (group.kind) {
    case GroupKind::kParentheses:
    case GroupKind::kTemplateHead:
      // Each parameter is read once its ',' or end arrives, then its tokens are dropped so the
      // next starts empty.
      ReadParameter(group.itemStart, declared_.size(), group.kind == GroupKind::kTemplateHead);
      declared_.Truncate(group.itemStart);
      group.angles = 0;
      return;
    case GroupKind::kBrackets:
      // Only a binding of exactly one name word is declared: "[a, b]" declares a and b.
      if (group.structured && declared_.size() == group.itemStart + 1 &&
          IsNameWord(declared_[group.itemStart])) {
        Declare(group.itemStart);
      }
      declared_.Truncate(group.itemStart);
      return;
    case GroupKind::kDeclarations:
      DecideMember(group, true);
      if (semicolon) {
        declared_.EndNames(group.pending, token.line);
        ResetItem(group);
      } else if (group.state == ItemState::kDeclared) {
        group.state = ItemState::kDeclarator;  // int a, *b;
      }
      return;
    default:
      if (semicolon) declared_.EndNames(group.pending, token.line);
      return;
  }
}

void LocalItems::ItemToken(const Token& token) {
  Group& group = groups_.back();
  if (StatementLike(group)) return StatementToken(group, token);
  switch (group.kind) {
    case GroupKind::kDeclarations: {
      const unsigned classes = IsWord(token) ? classes_ : 0;
      if ((classes & (kTypeKey | kEnumKey)) != 0) {
        // What came before belongs to no class head: a macro's call without a ';', most likely.
        group.parens = group.initColon = group.equals = false;
      }
      group.typeKey |= (classes & kTypeKey) != 0;
      group.enumKey |= (classes & kEnumKey) != 0;
      group.namespaceKey |= (classes & kNamespace) != 0;
      // A string literal after "extern" marks a linkage block such as extern "C", whose body holds
      // declarations like a namespace's.
      if (token.kind == TokenType::kLiteral && (previousWord_ & kExtern) != 0) {
        group.typeKey = group.namespaceKey = group.linkage = true;  // extern "C"
      }
      // '=' counts as an initializer only when not part of "operator=", "==", "!=", "<=" or ">=".
      if (token.Is('=') && (previousWord_ & kOperator) == 0 && previous_ != '=' &&
          previous_ != '!' && previous_ != '<' && previous_ != '>') {
        group.equals = true;
      }
      if (group.classBody &&
          (group.state == ItemState::kHead || group.state == ItemState::kDeclarator)) {
        // A '(' in the head makes the member a function; the rest of its declaration is not read.
        if (token.Is('(')) {
          if (group.state == ItemState::kHead) {
            declared_.DeclareMemberFunction(&group.pending, group.itemStart);
          }
          group.state = ItemState::kOther;
        } else if (token.Is('=') || token.Is('[')) {
          DecideMember(group, true);
        } else {
          declared_.Keep(token);
        }
      }
      return;
    }
    case GroupKind::kParentheses:
    case GroupKind::kTemplateHead:
      if (token.Is('(') || token.Is('[')) return;
      return declared_.Keep(token);
    case GroupKind::kBrackets:
      if (group.structured && !token.Is('[')) declared_.Keep(token);
      return;
    default:
      return;
  }
}

void LocalItems::StatementToken(Group& group, const Token& token) {
  const char c = token.Punctuation();
  const bool terminator = c == '=' || c == '(' || c == '[';
  switch (group.state) {
    case ItemState::kHead:
      if (declared_.size() == group.itemStart && group.kind == GroupKind::kBlock) {
        const unsigned classes = IsWord(token) ? classes_ : 0;
        // A control statement's keyword only flags the block's item; the declaration, if any,
        // comes in its parentheses.
        if ((classes & (kPrefix | kCondition | kFor | kCatch)) != 0) {
          group.controlStatement = true;
          return;
        }
        if (c == '[') return;  // an attribute, or a lambda's captures
        if ((classes & kAlias) != 0) {
          group.state = ItemState::kAlias;
          return declared_.Keep(token);
        }
        // A ':' may start a head because a "::" is kept as a colon, as in "::std::string s".
        if ((classes & kStatementStart) != 0 || (!IsWord(token) && c != ':')) {
          group.state = ItemState::kOther;
          return;
        }
      }
      // '=', '(' or '[' outside template arguments ends the head: "Box b(1)" is decided at '('
      // with "Box b" kept.
      if (terminator && group.angles == 0) return Decide(group);
      if (c == '(' || c == '[') return;
      return declared_.Keep(token);
    case ItemState::kDeclarator:
      if (terminator && group.angles == 0) return Decide(group);
      if (c == '(' || c == '[') return;
      return declared_.Keep(token);
    case ItemState::kAlias:
      if (c != '(' && c != '[') declared_.Keep(token);
      return;
    default:
      return;
  }
}

// A data member means itself in the class's body, as a local name does in a function. A class key
// declares one only at the end of a declaration with no body, as in "struct S s, *p;": never in a
// class's head, nor in "struct S;".
void LocalItems::DecideMember(Group& group, bool atEnd) {
  if (!group.classBody) return;
  bool declared = false;
  if (group.state == ItemState::kDeclarator) {
    declared = declared_.DeclareDeclarator(&group.pending, group.itemStart, declared_.size());
  } else if (group.state == ItemState::kHead) {
    const std::size_t end = declared_.size();
    // "struct S s, *p;" has at least three tokens and S before s, so s is declared; "struct S;"
    // has two, and a head with a base clause has initColon.
    const bool keyed = group.typeKey || group.enumKey;
    const bool elaborated = keyed && atEnd && !group.namespaceKey && !group.initColon &&
                            end - group.itemStart >= 3 &&
                            (ClassesOf(declared_[end - 2]) & (kTypeKey | kEnumKey)) == 0;
    if ((!keyed || elaborated) && !group.parens &&
        declared_.IsDeclaration(group.itemStart, end, false, false)) {
      Declare(declared_.DeclaredName(group.itemStart, end), group.itemStart);
      declared = true;
    }
  } else {
    return;
  }
  group.state = declared ? ItemState::kDeclared : ItemState::kOther;
  declared_.Truncate(group.itemStart);
}

void LocalItems::Decide(Group& group) {
  const std::size_t end = declared_.size();
  if (group.state == ItemState::kDeclarator) {
    // A declarator is counted as declared even when it names nothing, so the next comma still
    // reads one.
    declared_.DeclareDeclarator(&group.pending, group.itemStart, end);
    group.state = ItemState::kDeclared;
  } else if (declared_.IsDeclaration(group.itemStart, end, false, false)) {
    Declare(declared_.DeclaredName(group.itemStart, end), group.itemStart);
    group.state = ItemState::kDeclared;
  } else {
    group.state = ItemState::kOther;
  }
  declared_.Truncate(group.itemStart);
}

}  // namespace lexpaint
