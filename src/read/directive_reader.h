#ifndef LEXPAINT_READ_DIRECTIVE_READER_H_
#define LEXPAINT_READ_DIRECTIVE_READER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "read/code_lexer.h"
#include "read/condition.h"
#include "read/declaration_words.h"
#include "read/local_scopes.h"

namespace lexpaint {

// The words of the directives that the definition finder reads.
enum class DirectiveWord { kDefine, kUndef, kIf, kIfdef, kIfndef, kElif, kElse, kEndif, kOther };

// A directive line, as DirectiveReader::Read gives it.
struct Directive {
  DirectiveWord word = DirectiveWord::kOther;
  std::uint64_t line = 0;      // of its word
  bool zero = false;           // its only argument is the number 0, as that of "#if 0"
  std::optional<Found> macro;  // the name that a #define defines
  // Of an object-like macro's #define, its body's value where that is one integer.
  std::optional<std::int64_t> value;
  // The name that an #ifdef, #ifndef or #undef names.
  std::string subject;
  std::vector<ConditionToken> condition;  // of an #if or #elif
};

// Reads the directives of a file for the definition finder: the macros that #define defines, and
// which branches of #if, #ifdef and #ifndef are read. It also tells which branches are taken, as
// far as the file's own #define and #undef tell (EvaluateCondition): a branch that is not taken
// is still read, and its definitions are inactive. An include guard, an #ifndef X that a #define X
// follows, is taken. Every branch is read but that of an "#if 0",
// and those after a branch that left brackets open or closed ones it did not open: the brackets of
// the branches would not balance. A template's parameters count as brackets here, so that of two
// versions of its last, "bool B = X<T>()>" and "bool B = Y<T>()>", the first alone ends it.
class DirectiveReader {
 public:
  // Whether the code read now stands in a branch that is read, and its conditionals' too.
  bool Reading() const { return skippedBranches_ == 0; }
  // Whether the code read now stands in a branch that the file tells is not taken.
  bool Inactive() const { return deadBranches_ > 0; }
  // The innermost conditional around the code read now, numbered from 1 in the file (0 for none),
  // and its branch, from 0.
  std::uint32_t ConditionalNumber() const {
    return conditionals_.empty() ? 0 : conditionals_.back().id;
  }
  std::uint32_t BranchNumber() const {
    return conditionals_.empty() ? 0 : conditionals_.back().branch;
  }
  // The line of the #endif of the conditional numbered `conditional`, or 0 if none ended it.
  std::uint64_t EndOf(std::uint32_t conditional) const {
    return conditional <= ends_.size() ? ends_[conditional - 1] : 0;
  }

  // Reads a directive from after its '#' to its end. Of a #define, with `locals`, also declares
  // there the names that mean themselves on its lines: the parameters of a function-like macro,
  // and those of a template in its body.
  Directive Read(CodeLexer& lexer, LocalScopes* locals);

  // Whether `word` is that of an #if, #ifdef, #ifndef, #elif, #else or #endif.
  static bool IsConditional(DirectiveWord word) {
    return word != DirectiveWord::kDefine && word != DirectiveWord::kUndef &&
           word != DirectiveWord::kOther;
  }

  // Follows the directive `directive`, read where `bracketLevel` brackets are open: a conditional
  // starts, changes or ends a branch, and a #define or #undef tells of a macro.
  void Follow(const Directive& directive, int bracketLevel);

 private:
  // Whether a branch is taken, as far as the file tells.
  enum class Taken : unsigned char { kUnknown, kYes, kNo };
  // An #if, #ifdef or #ifndef and its branches.
  struct Conditional {
    bool reading;      // the current branch is read
    bool taken;        // a branch has been read
    bool closed;       // no later branch is read
    int bracketLevel;  // at the start of the branch read last
    std::uint32_t id;
    std::uint32_t branch = 0;
    Taken current = Taken::kUnknown;  // of the current branch
    bool someTaken = false;           // an earlier branch is taken
    bool noneTaken = true;            // every earlier branch is not
    std::string guard{};              // of an #ifndef X that no directive has followed yet
  };

  void ReadDefine(CodeLexer& lexer, LocalScopes* locals, Directive* directive);
  void Branch(const Directive& directive, int bracketLevel);
  void PushConditional(bool reading, int bracketLevel, Taken taken);
  void PopConditional();
  void NextBranch(Conditional& c, bool zero, int bracketLevel, Taken own);
  void SetTaken(Conditional& c, Taken taken);
  Taken TakenIf(const Directive& directive) const;
  // Records what a #define or #undef tells of a macro, as far as the branches around it are known.
  void Tell(const std::string& name, MacroState state);

  std::vector<std::string> macroParameters_;  // of the #define being read
  std::vector<Conditional> conditionals_;
  int skippedBranches_ = 0;  // conditionals whose current branch is not read
  int deadBranches_ = 0;     // conditionals whose current branch is not taken
  int unknownBranches_ = 0;  // conditionals whose current branch may or may not be taken
  std::uint32_t lastConditional_ = 0;
  std::vector<std::uint64_t> ends_;  // by conditional, from 1: the line of its #endif, or 0
  MacroStates macros_;
};

}  // namespace lexpaint

#endif  // LEXPAINT_READ_DIRECTIVE_READER_H_
