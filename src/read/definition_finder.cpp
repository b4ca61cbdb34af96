#include "read/definition_finder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "read/code_lexer.h"
#include "read/declaration.h"
#include "read/definition_scopes.h"
#include "read/directive_reader.h"
#include "read/old_style_head.h"
#include "read/typedef_names.h"

namespace lexpaint {
namespace {

class Finder {
 public:
  Finder(std::istream& source, NameScopes* names) : lexer_(source), names_(names) {}
  Finder(std::string_view lines, NameScopes* names) : lexer_(lines), names_(names) {}

  std::vector<Definition> Run() {
    Token token;
    std::uint64_t line = 0;
    while (lexer_.Next(&token)) {
      line = token.line;
      if (token.kind == TokenType::kDirective) {
        ReadDirective();
      } else if (directives_.Reading()) {
        Feed(token);
        if (names_ != nullptr) locals_.Feed(token);
      }
    }
    if (names_ != nullptr) names_->locals = locals_.Finish(line);
    std::vector<Definition> definitions = scopes_.TakeDefinitions();
    for (Definition& definition : definitions) {
      if (definition.conditional != 0) {
        definition.conditionalEnd = directives_.EndOf(definition.conditional);
      }
    }
    return definitions;
  }

 private:
  using ScopeKind = DefinitionScopes::Kind;
  using Scope = DefinitionScopes::Scope;

  // The braces, parentheses and brackets open, and a template's parameters.
  int BracketLevel() const {
    const int level = braces_ + parens_ + scopes_.Innermost().depth + InTemplateHead(statement_);
    return level + static_cast<int>(scopes_.Count());
  }

  // Reads a directive after its '#': a #define's macro is a definition, and a conditional decides
  // which branch is read.
  void ReadDirective() {
    Directive directive = directives_.Read(lexer_, names_ != nullptr ? &locals_ : nullptr);
    if (directive.macro) {
      Definition& macro = scopes_.Add(*directive.macro, Definition::kMacro);
      macro.conditional = directives_.ConditionalNumber();
      macro.branch = directives_.BranchNumber();
    }
    // A branch that starts or ends inside a declaration may leave some of its words out.
    if (DirectiveReader::IsConditional(directive.word)) {
      conditionalInStatement_ |= !statement_.empty();
    }
    directives_.Follow(directive, BracketLevel());
    scopes_.SetInactive(directives_.Inactive());
  }

  void Feed(const Token& token) {
    if (token.firstColumn && IsName(token) && Lost() && StartsDeclaration(token) &&
        !(IsClassKey(token) && OldStyleHead::AwaitsDeclarations(statement_))) {
      PickUp();
    }
    Scope& scope = scopes_.Innermost();
    switch (scope.kind) {
      case ScopeKind::kEnum:
        FeedEnum(token);
        return;
      default:
        FeedDeclaration(token);
    }
  }

  // Whether the finder may have lost the thread: it is in a function's body or an enum's, inside
  // brackets, or after a macro's arguments with no ';'.
  bool Lost() const {
    const ScopeKind kind = scopes_.Innermost().kind;
    return kind == ScopeKind::kBody || kind == ScopeKind::kEnum || parens_ > 0 || braces_ > 0 ||
           (!statement_.empty() && statement_.back().Is(')'));
  }

  // Words that start a declaration at namespace scope, and seldom start a line of a body or an
  // expression.
  static bool StartsDeclaration(const Token& word) {
    for (std::string_view start : {"typedef", "namespace", "template", "extern", "static", "struct",
                                   "class", "union", "enum"}) {
      if (word.Is(start)) return true;
    }
    return false;
  }

  static bool IsClassKey(const Token& word) {
    return word.Is("struct") || word.Is("union") || word.Is("enum");
  }

  // Goes on at namespace or class scope, at a word in the first column that starts a declaration
  // there: the brackets before it that are left open were misread.
  void PickUp() {
    scopes_.LeaveBodies();
    ClearStatement();
    oldStyle_.Drop();
    parens_ = 0;
    braces_ = 0;
  }

  void FeedEnum(const Token& token) {
    Scope& scope = scopes_.Innermost();
    const char c = token.Punctuation();
    if (c == '(' || c == '[' || c == '{') ++scope.depth;
    if (c == ')' || c == ']' || c == '}') {
      if (scope.depth == 0) return CloseScope(token.line);
      --scope.depth;
    }
    if (scope.depth > 0) return;
    if (c == ',') {
      scope.itemStart = true;
    } else if (scope.itemStart && IsName(token)) {
      scopes_.Add({std::string(token.text), token.line}, Definition::kEnumerator);
      scope.itemStart = false;
    } else {
      scope.itemStart = false;
    }
  }

  void FeedDeclaration(const Token& token) {
    const char c = token.Punctuation();
    // A case label ends at its ':', unless another follows it: "case A::B:".
    const bool scopeColon = caseColon_ && c == ':';
    if (caseColon_ && !scopeColon) ClearStatement();
    caseColon_ = false;
    if (braces_ > 0) {  // inside an initializer, whose tokens are not kept
      if (c == '{') ++braces_;
      if (c == '}' && --braces_ == 0) Keep(token);
      return;
    }
    if (c == '(' || c == '[') ++parens_;
    if ((c == ')' || c == ']') && parens_ > 0) --parens_;
    if (token.Is("namespace") && parens_ == 0 && MisreadBeforeNamespace()) ClearStatement();
    if (parens_ > 0 || !(c == ';' || c == '{' || c == '}' || c == ':')) {
      if (c == '{') braces_ = 1;
      Keep(token);
      return;
    }
    if (c == ';') return EndStatement();
    if (c == '}') return CloseScope(token.line);
    if (c == ':') {
      if (IsAccessLabel()) return ClearStatement();
      // A label that a macro makes ends at its ':' too, unless another follows it: "A::B".
      const bool label =
          caseLabel_ || (scopes_.Innermost().kind == ScopeKind::kClass && IsLabel(statement_));
      caseColon_ = label && !scopeColon;
      Keep(token);
      return;
    }
    OpenBrace(token);
  }

  // Most statements of a function's body can define nothing, and are not kept: those that do
  // not start like a type or an alias.
  void Keep(const Token& token) {
    if (statement_.empty() && scopes_.Innermost().kind == ScopeKind::kBody && !ignoring_) {
      ignoring_ = !MayStartBodyDefinition(token);
      caseLabel_ = token.Is("case") || token.Is("default");
    }
    if (!ignoring_) statement_.push_back(token);
  }

  // "namespace" starts a declaration of its own but after "using", "inline" or "export", so what
  // stands before it was misread, as Objective-C's "@end" is.
  bool MisreadBeforeNamespace() const {
    if (statement_.empty()) return false;
    const Token last = statement_.back();
    return !(last.Is("using") || last.Is("inline") || last.Is("export"));
  }

  void ClearStatement() {
    statement_.clear();
    ignoring_ = false;
    caseLabel_ = false;
    conditionalInStatement_ = false;
  }

  // "public:", "public slots:", also after what a macro without ';' left before it, as Qt's
  // "Q_OBJECT" or "DECLARE(x)" are.
  bool IsAccessLabel() const {
    const Tokens& s = statement_;
    if (scopes_.Innermost().kind != ScopeKind::kClass || s.empty()) return false;
    const auto access = [](const Token& t) {
      return t.Is("public") || t.Is("private") || t.Is("protected");
    };
    std::size_t word = s.size() - 1;
    if (!access(s[word])) {
      if (word == 0 || !access(s[word - 1]) || !IsName(s[word])) return false;
      --word;
    }
    // Not a base's access in a nested class's head: "struct N : public ::B", "virtual public
    // ns::B".
    const bool base =
        word > 0 && (s[word - 1].Is(':') || s[word - 1].Is(',') || s[word - 1].Is("virtual"));
    return !base;
  }

  void EndStatement() {
    if (oldStyle_.Continues(statement_)) return ClearStatement();
    Tokens& s = statement_;
    const std::size_t i = SkipDecorations(s, 0);
    if (i < s.size() && s[i].Is("typedef")) {
      for (Alias& alias : TypedefNames(s, i + 1)) {
        scopes_.Add(std::move(alias.name), Definition::kTypedef).aliased = std::move(alias.type);
      }
    } else if (i + 2 < s.size() && s[i].Is("using") && IsName(s[i + 1])) {
      // A macro may stand between the name and '=', as an attribute would.
      const std::size_t equals = SkipDecorations(s, i + 2);
      if (equals < s.size() && s[equals].Is('=')) {
        Definition& alias =
            scopes_.Add({std::string(s[i + 1].text), s[i + 1].line}, Definition::kTypedef);
        alias.aliased = AliasedType(s, equals + 1, s.size());
      }
    } else if (scopes_.Innermost().kind == ScopeKind::kDeclarations) {
      oldStyle_.HoldIfHead(&s, i);
    }
    ClearStatement();
  }

  // In a function's body, only types and their members are definitions; any other brace opens a
  // block.
  void OpenBrace(const Token& brace) {
    if (oldStyle_.ResumeAtBody(&statement_) && names_ != nullptr) {
      locals_.ExpectOldStyleBody(OldStyleParameters(statement_));
    }
    Tokens& s = statement_;
    const bool inBody = scopes_.Innermost().kind == ScopeKind::kBody;
    const std::size_t i = SkipDecorations(s, 0);
    if (i < s.size() && s[i].Is("namespace") && !inBody) return OpenNamespace(i);
    // A macro's arguments with no ';' may come before it.
    if (s.size() >= 2 && s[s.size() - 2].Is("extern") && s.back().kind == TokenType::kLiteral) {
      return Push(ScopeKind::kDeclarations, "", false, brace.line);
    }
    if (std::optional<TypeHead> type = FindTypeHead(s, i)) {
      std::string className = type->name ? type->name->name : "";
      if (type->name) {
        scopes_.Add(std::move(*type->name), type->kind, std::move(type->qualifier)).bases =
            std::move(type->bases);
      }
      const bool isEnum = type->kind == Definition::kEnum;
      return Push(isEnum ? ScopeKind::kEnum : ScopeKind::kClass, std::move(className), true,
                  brace.line);
    }
    if (inBody) return Push(ScopeKind::kBody, "", false, brace.line);
    if (std::optional<FunctionHead> function = FindFunction(s, scopes_.Innermost().className)) {
      const bool memberInitializer = function->initList && (IsName(s.back()) || s.back().Is('>'));
      if (!memberInitializer) {
        std::string qualifier = function->qualifier.value_or("");
        // From its name on, a member function defined outside its class is in the class's scope,
        // its parameters too.
        const std::uint64_t first = qualifier.empty() ? brace.line : function->name.line;
        Definition& added = scopes_.Add(std::move(function->name), Definition::kFunction,
                                        std::move(function->qualifier));
        if (IsFriend(s, i)) {  // a friend defined in its class belongs to the namespace
          added.scopeKind = Definition::kNoScope;
          added.scope.clear();
        } else if (scopes_.Innermost().kind != ScopeKind::kClass && !conditionalInStatement_ &&
                   IsStatic(s)) {
          added.internal = true;
        }
        return Push(ScopeKind::kBody, std::move(qualifier), false, first);
      }
    }
    if (!s.empty() && !s.back().Is(')')) {  // an initializer: "= {...}", "x{...}"
      braces_ = 1;
      s.push_back(brace);
      return;
    }
    Push(ScopeKind::kBody, FixtureOfTest(s), false, brace.line);
  }

  // The name is the last of "a::b::c" right after the keyword; a macro may follow it.
  void OpenNamespace(std::size_t i) {
    std::optional<Found> name;
    const Tokens& s = statement_;
    for (++i; i < s.size() && IsName(s[i]); i += 3) {
      name = Found{std::string(s[i].text), s[i].line};
      if (!(i + 2 < s.size() && s[i + 1].Is(':') && s[i + 2].Is(':'))) break;
    }
    std::string namespaceName = name ? name->name : "";
    if (name) scopes_.Add(std::move(*name), Definition::kNamespace);
    Push(ScopeKind::kDeclarations, std::move(namespaceName), false, statement_.back().line);
    scopes_.Innermost().anonymous = !name;
  }

  // Opens a scope for the body a '{' starts. A class or enum body is part of a declaration that
  // goes on after it ("struct S {...} s;"); other bodies end theirs.
  // A kept declaration's tokens go with the scope, and the body's statements take spare buffers.
  void Push(ScopeKind kind, std::string className, bool keepOuter, std::uint64_t line) {
    Scope& scope = scopes_.Open(kind, std::move(className), line);
    scope.keepOuter = keepOuter;
    if (keepOuter) {
      scope.outer = std::move(statement_);
      statement_ = TakeSpare();
    }
    ClearStatement();
    parens_ = 0;
  }

  // The buffers of a statement that a class body left when it closed, if any.
  Tokens TakeSpare() {
    if (spare_.empty()) return {};
    Tokens spare = std::move(spare_.back());
    spare_.pop_back();
    return spare;
  }

  void CloseScope(std::uint64_t line) {
    oldStyle_.Drop();
    if (scopes_.Count() == 1) return ClearStatement();  // a brace with no opener
    Scope& scope = scopes_.Innermost();
    ClearStatement();
    const bool ofClass = scope.kind == ScopeKind::kClass ||
                         (scope.kind == ScopeKind::kBody && !scope.className.empty());
    if (names_ != nullptr && ofClass) {
      names_->classes.push_back(
          {scope.className, scope.firstLine, line, scope.kind == ScopeKind::kBody});
    }
    if (scope.keepOuter) {
      spare_.push_back(std::move(statement_));
      statement_ = std::move(scope.outer);
      statement_.PushPunctuation('{');
      statement_.PushPunctuation('}');
    }
    scopes_.Close();
    parens_ = 0;
  }

  CodeLexer lexer_;
  NameScopes* names_;
  LocalScopes locals_;
  DirectiveReader directives_;
  DefinitionScopes scopes_;
  Tokens statement_;                     // the declaration read so far in the current scope
  std::vector<Tokens> spare_;            // buffers for the statements of class bodies
  bool ignoring_ = false;                // the statement is one whose tokens are not kept
  bool caseLabel_ = false;               // the statement starts with "case" or "default"
  bool caseColon_ = false;               // the last token was the ':' that may end a case label
  bool conditionalInStatement_ = false;  // an #if, #else or #endif came inside the statement
  OldStyleHead oldStyle_;
  int parens_ = 0;  // parentheses and brackets open in it
  int braces_ = 0;  // braces open in an initializer in it
};

}  // namespace

std::string_view KindName(Definition::Kind kind) {
  static constexpr std::string_view kNames[] = {"macro",   "class",    "struct",
                                                "union",   "enum",     "enumerator",
                                                "typedef", "function", "namespace"};
  return kNames[kind];
}

bool IsTypeKind(Definition::Kind kind) {
  return IsClassKind(kind) || kind == Definition::kEnum || kind == Definition::kTypedef;
}

bool IsClassKind(Definition::Kind kind) {
  return kind == Definition::kClass || kind == Definition::kStruct || kind == Definition::kUnion;
}

std::vector<Definition> FindDefinitions(std::istream& source, NameScopes* scopes) {
  return Finder(source, scopes).Run();
}

std::vector<Definition> FindDefinitions(std::string_view lines, NameScopes* scopes) {
  return Finder(lines, scopes).Run();
}

}  // namespace lexpaint
