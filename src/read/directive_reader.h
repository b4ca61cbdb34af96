#ifndef LEXPAINT_READ_DIRECTIVE_READER_H_
#define LEXPAINT_READ_DIRECTIVE_READER_H_

#include <optional>
#include <string>
#include <vector>

#include "read/code_lexer.h"
#include "read/declaration_words.h"
#include "read/local_scopes.h"

namespace lexpaint {

// The words of the directives that the definition finder reads.
enum class DirectiveWord { kDefine, kIf, kIfdef, kIfndef, kElif, kElse, kEndif, kOther };

// A directive line, as DirectiveReader::Read gives it.
struct Directive {
  DirectiveWord word = DirectiveWord::kOther;
  bool zero = false;           // its only argument is the number 0, as that of "#if 0"
  std::optional<Found> macro;  // the name that a #define defines
};

// Reads the directives of a file for the definition finder: the macros that #define defines, and
// which branches of #if, #ifdef and #ifndef are read. Every branch is read but that of an "#if 0",
// and those after a branch that left brackets open or closed ones it did not open: the brackets of
// the branches would not balance. A template's parameters count as brackets here, so that of two
// versions of its last, "bool B = X<T>()>" and "bool B = Y<T>()>", the first alone ends it.
class DirectiveReader {
 public:
  // Whether the code read now stands in a branch that is read, and its conditionals' too.
  bool Reading() const { return skippedBranches_ == 0; }

  // Reads a directive from after its '#' to its end. Of a #define, with `locals`, also declares
  // there the names that mean themselves on its lines: the parameters of a function-like macro,
  // and those of a template in its body.
  Directive Read(CodeLexer& lexer, LocalScopes* locals);

  // Whether `word` is that of an #if, #ifdef, #ifndef, #elif, #else or #endif.
  static bool IsConditional(DirectiveWord word) {
    return word != DirectiveWord::kDefine && word != DirectiveWord::kOther;
  }

  // Follows the conditional directive `directive`, read where `bracketLevel` brackets are open.
  void Branch(const Directive& directive, int bracketLevel);

 private:
  // An #if, #ifdef or #ifndef and its branches.
  struct Conditional {
    bool reading;      // the current branch is read
    bool taken;        // a branch has been read
    bool closed;       // no later branch is read
    int bracketLevel;  // at the start of the branch read last
  };

  void ReadDefine(CodeLexer& lexer, LocalScopes* locals, Directive* directive);
  void PushConditional(bool reading, int bracketLevel);
  void PopConditional();
  void NextBranch(Conditional& c, bool zero, int bracketLevel);

  std::vector<std::string> macroParameters_;  // of the #define being read
  std::vector<Conditional> conditionals_;
  int skippedBranches_ = 0;  // conditionals whose current branch is not read
};

}  // namespace lexpaint

#endif  // LEXPAINT_READ_DIRECTIVE_READER_H_
