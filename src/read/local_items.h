#ifndef LEXPAINT_READ_LOCAL_ITEMS_H_
#define LEXPAINT_READ_LOCAL_ITEMS_H_

#include <cstddef>
#include <vector>

#include "read/code_lexer.h"
#include "read/local_declarations.h"

namespace lexpaint {

// Reads the items of the groups that LocalScopes follows, a token at a time, and decides what
// each declares: a statement of a block, or of the head of a for or if; a parameter in
// parentheses or in a template's head; a member declaration in a class's body; a name in a
// structured binding's brackets. LocalScopes, which opens and closes the groups, builds on it.
class LocalItems {
 protected:
  enum class GroupKind : unsigned char {
    kDeclarations,  // the file, a namespace's or a class's body, an extern "C" block
    kBlock,         // a function's or a lambda's body, or a block in one
    kInitializer,   // braces of an initializer or of an enum's body
    kParentheses,
    kBrackets,
    kTemplateHead,  // the angle brackets after "template"
  };
  // The statement whose head a group of parentheses is, or the requires-expression whose
  // parameters it holds.
  enum class Control : unsigned char { kNone, kCondition, kFor, kCatch, kRequires };
  // How far the current item of a group, a statement or a parameter, has been read: its head,
  // whose tokens are kept, decides whether it declares a name; a declaration may go on with
  // more declarators after commas.
  // A statement of a block that starts with "using" or "typedef" is kAlias: its tokens are kept
  // to its ';', where the alias's name is read.
  enum class ItemState : unsigned char { kHead, kDeclared, kDeclarator, kOther, kAlias };

  // An open bracket of any kind, or the file. The names open from the owned-th to the pending-th
  // end with the group; those from pending on wait for the body of a function, lambda or
  // statement, and end at the ';' that ends their declaration if no body comes.
  struct Group {
    GroupKind kind;
    Control control = Control::kNone;
    ItemState state = ItemState::kHead;
    std::size_t itemStart = 0;  // into the kept tokens: the current item's
    std::size_t owned = 0;
    std::size_t pending = 0;
    int angles = 0;                 // angle brackets open in the item
    bool controlStatement = false;  // a block's statement is an if, for, else...
    bool typeKey = false;           // class, struct, union, namespace or extern "C" seen
    bool enumKey = false;
    bool namespaceKey = false;  // namespace or extern "C" seen
    bool linkage = false;       // extern "C" seen
    bool equals = false;
    bool parens = false;            // a group of parentheses closed in the item
    bool initColon = false;         // a constructor's member initializers have started
    bool arrow = false;             // "->" seen since the last parentheses
    bool structured = false;        // brackets of a structured binding
    bool classBody = false;         // declarations of a class's members
    bool lambdaParameters = false;  // parentheses right after a lambda's captures
    bool lambdaNext = false;        // a lambda's parameters closed in the item
  };

  LocalItems() { groups_.push_back({GroupKind::kDeclarations}); }

  // Reads `token` in the current item of the innermost group.
  void ItemToken(const Token& token);
  // Reads a ':' that starts no "::" in the innermost group: a label's, a case's, an access
  // specifier's, a bit-field's or a range-for's, or the start of member initializers.
  void Colon(const Token& token);
  // Ends the current item of the innermost group at `token`, a ';' or a ','.
  void EndItem(const Token& token);
  // Starts the next item of `group` afresh, its kept tokens dropped.
  void ResetItem(Group& group);
  // Decides whether the kept head of a statement, or a declarator after a comma, declares a name.
  void Decide(Group& group);
  // Decides whether the kept head of a class's member declaration, or a declarator after a comma,
  // declares a data member; `atEnd` at the end of the declaration.
  void DecideMember(Group& group, bool atEnd);
  // Whether the tokens of the current item of `group` are kept.
  bool Keeps(const Group& group) const;
  // Whether the items of `group` are statements: it is a block, or the head of an if or a for.
  bool StatementLike(const Group& group) const;
  // Whether the current item of `group` is the head of a structured binding up to its '['.
  bool IsStructuredBinding(const Group& group) const {
    return group.state == ItemState::kHead && declared_.HoldsAuto(group.itemStart);
  }
  // Declares the kept token `token` in the innermost group; the kept tokens from `typeFrom` up
  // to it name its type.
  void Declare(std::size_t token, std::size_t typeFrom = LocalDeclarations::kNoType) {
    declared_.Declare(&groups_.back().pending, token, typeFrom);
  }
  // Declares the parameter that the kept tokens [from, to) of the innermost group declare.
  void ReadParameter(std::size_t from, std::size_t to, bool templateHead) {
    declared_.ReadParameter(&groups_.back().pending, from, to, templateHead);
  }

  std::vector<Group> groups_;
  LocalDeclarations declared_;
  // Of the token fed last: its punctuation character or '\0', and its word's classes.
  char previous_ = '\0';
  unsigned previousWord_ = 0;
  unsigned classes_ = 0;  // of the token being fed, if it is a word
  bool previousIsWord_ = false;

 private:
  void StatementToken(Group& group, const Token& token);
};

}  // namespace lexpaint

#endif  // LEXPAINT_READ_LOCAL_ITEMS_H_
