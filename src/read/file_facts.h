#ifndef LEXPAINT_READ_FILE_FACTS_H_
#define LEXPAINT_READ_FILE_FACTS_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "read/definition_finder.h"

namespace lexpaint {

// A name that an #include line of a file names.
struct IncludedName {
  std::string name;
  bool angled = false;
};

// The definitions of a file, held compactly: their names side by side in one string.
struct FileDefinitions {
  struct Entry {
    std::uint32_t offset;  // of the name in `names`
    std::uint32_t size;
    std::uint64_t line;
    Definition::Kind kind;
    Definition::ScopeKind scopeKind;
    bool internal;              // as Definition::internal
    bool inactive;              // as Definition::inactive
    std::uint32_t scopeOffset;  // of the scope's name in `names`
    std::uint32_t scopeSize;
  };
  // A base class of the class entries[entry], its name in `names`.
  struct Base {
    std::uint32_t entry;
    std::uint32_t offset;
    std::uint32_t size;
  };
  // A macro made in a branch of a conditional, as Definition::conditional and branch tell.
  struct MacroBranch {
    std::uint32_t entry;
    std::uint32_t conditional;
    std::uint32_t branch;
    std::uint64_t end;  // as Definition::conditionalEnd
  };
  std::string names;
  std::vector<Entry> entries;              // in the order found
  std::vector<MacroBranch> macroBranches;  // in the order of their entries
  std::vector<Base> bases;                 // in the order of their classes
  std::vector<Base> aliases;               // of a type alias entries[entry], the type it stands for

  void Add(const Definition& definition);
  std::string_view NameOf(const Base& base) const {
    return std::string_view(names).substr(base.offset, base.size);
  }
  std::string_view NameOf(const Entry& entry) const {
    return std::string_view(names).substr(entry.offset, entry.size);
  }
  std::string_view ScopeOf(const Entry& entry) const {
    return std::string_view(names).substr(entry.scopeOffset, entry.scopeSize);
  }
};

// What else decides the meaning of a file's names: its local names and class stretches (see
// NameScopes), held compactly, their names side by side in one string.
struct FileScopes {
  // 24 bytes, as a tree has millions: a stretch of more than 2^32 lines, which only a file of
  // over 4 GiB could hold, is taken to end there.
  struct Stretch {
    std::uint64_t first;
    std::uint32_t offset;  // of the name in `names`; a local's type's name follows it
    std::uint32_t size;
    std::uint32_t typeSize : 31;  // of a local's type's name, as LocalName::type
    std::uint32_t function : 1;   // as LocalName::function; of a class's, as memberFunction
    std::uint32_t span;           // the lines after `first` that it covers
    std::uint64_t last() const { return first + span; }
    static constexpr std::uint32_t kLongestType = (std::uint32_t{1} << 31) - 1;
  };
  std::string names;
  std::vector<Stretch> locals;   // by first line
  std::vector<Stretch> classes;  // by first line

  FileScopes() = default;
  explicit FileScopes(const NameScopes& scopes);
  std::string_view NameOf(const Stretch& stretch) const {
    return std::string_view(names).substr(stretch.offset, stretch.size);
  }
  // Whether `stretch`'s name is `name`: most names differ in their size or their first byte.
  bool Names(const Stretch& stretch, std::string_view name) const {
    return stretch.size == name.size() && !name.empty() && names[stretch.offset] == name[0] &&
           NameOf(stretch) == name;
  }
  std::string_view TypeOf(const Stretch& stretch) const {
    return std::string_view(names).substr(stretch.offset + stretch.size, stretch.typeSize);
  }
};

// The qualifier and the name of a type as LocalName::type gives it: "ns" and "Box" of "ns::Box",
// "" and "Box" of "Box".
struct SplitType {
  explicit SplitType(std::string_view type) {
    const std::size_t colons = type.rfind("::");
    if (colons != std::string_view::npos) qualifier = type.substr(0, colons);
    name = colons == std::string_view::npos ? type : type.substr(colons + 2);
  }
  std::string_view qualifier;
  std::string_view name;
};

// The class bodies of a file that are open on a line, for one pass over its lines in order. Class
// stretches nest or follow each other, outer ones first, so those open form a stack.
class OpenClassBodies {
 public:
  explicit OpenClassBodies(const FileScopes& scopes) : scopes_(scopes) {}
  // The indexes in scopes.classes of the bodies open on `line`, innermost last; `line` may not be
  // before that of the last call. Bodies of member functions are left out.
  const std::vector<std::uint32_t>& At(std::uint64_t line);

 private:
  void EndBefore(std::uint64_t line);

  const FileScopes& scopes_;
  std::size_t next_ = 0;
  std::vector<std::uint32_t> open_;
};

// What the reading of one C or C++ file finds in it, knowing nothing of other files: all that the
// index needs of the file before any page is written. docs/architecture.md describes it.
struct FileFacts {
  std::vector<IncludedName> includes;  // in the order of their lines
  std::uint64_t lines = 0;             // as a page numbers them
  bool readable = false;               // false if reading failed before the end
  FileDefinitions definitions;         // if they were looked for
  FileScopes scopes;                   // with the definitions
};

// The includes and the number of lines of `source`, read to its end a run of lines at a time, so
// that memory follows its longest line; no definitions.
FileFacts ScanSource(std::istream& source);
// The same, of a whole file in place: `lines` as SourceText::lines gives them.
FileFacts ScanSource(std::string_view lines);

// Everything the tree needs to know of the file `source`, of `size` bytes: its includes and lines
// and, with `definitions`, its definitions and scopes. A file of up to kReadOnceSize bytes is read
// once, into memory; a larger one, or one whose reading into memory failed, twice from its start,
// a run of lines at a time.
inline constexpr std::uint64_t kReadOnceSize = 1 << 20;
FileFacts ReadFileFacts(std::istream& source, std::uint64_t size, bool definitions);

}  // namespace lexpaint

#endif  // LEXPAINT_READ_FILE_FACTS_H_
