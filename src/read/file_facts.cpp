/*
 * Gathers what is known of one source file: its line count and the files it includes from a line
 * scan, and, on request, its definitions and name stretches. ReadFileFacts reads a file of at most
 * kReadOnceSize once into a thread-local buffer and works on those lines. A larger file, or one
 * that fails to read that way, is streamed twice, and the stream is rewound before each pass.
 * FileDefinitions and FileScopes store offsets and lengths into one shared names string instead of
 * one string per name.
 */
#include "read/file_facts.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

#include "base/source_text.h"
#include "highlight/include_directive.h"
#include "highlight/line_reader.h"

namespace lexpaint {
namespace {

// A byte at a time: find_first_not_of would search its set of blanks for every byte.
bool MayBeDirective(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
  // An empty line, or one of blanks only, is not a directive.
  return first < line.size() && line[first] == '#';
}

// Adds what a run of whole lines holds to `scan`.
void ScanLines(std::string_view lines, FileFacts& scan) {
  const char* p = lines.data();
  const char* const last = p + lines.size();
  while (p < last) {
    // The next line starts one byte past end.feed, so the line's own text runs only up to
    // end.text.
    const LineEnd end = FindLineEnd(p);
    const std::string_view line(p, static_cast<std::size_t>(end.text - p));
    ++scan.lines;
    // The cheap test first means ParseIncludeDirective runs only on lines whose first non-blank is
    // '#'.
    if (MayBeDirective(line)) {
      if (std::optional<IncludeDirective> directive = ParseIncludeDirective(line)) {
        scan.includes.push_back({std::string(directive->name), directive->angled});
      }
    }
    p = end.feed + 1;
  }
}

// The definitions stay for the whole run, so they take no more memory than they fill.
void AddDefinitions(const std::vector<Definition>& found, FileFacts& facts) {
  std::size_t names = 0;
  for (const Definition& definition : found) {
    names += definition.name.size() + definition.aliased.size();
  }
  facts.definitions.entries.reserve(found.size());
  facts.definitions.names.reserve(names);
  for (const Definition& definition : found) facts.definitions.Add(definition);
}

}  // namespace

FileFacts ScanSource(std::istream& source) {
  FileFacts scan;
  LineReader reader(source);
  std::string_view lines;
  while (reader.NextLines(&lines)) ScanLines(lines, scan);
  scan.readable = !reader.failed();
  return scan;
}

FileFacts ScanSource(std::string_view lines) {
  FileFacts scan;
  ScanLines(lines, scan);
  scan.readable = true;
  return scan;
}

FileFacts ReadFileFacts(std::istream& source, std::uint64_t size, bool definitions) {
  if (!definitions) return ScanSource(source);
  // The buffer is reused for each file on this thread; every fact kept is copied out of it, into
  // strings or the names string.
  thread_local SourceText text;
  if (size <= kReadOnceSize && text.Read(source, size)) {
    FileFacts facts = ScanSource(text.lines());
    NameScopes scopes;
    AddDefinitions(FindDefinitions(text.lines(), &scopes), facts);
    facts.scopes = FileScopes(scopes);
    return facts;
  }
  // The failed read or the size test may have left the stream moved or failed, so its state is
  // cleared and it is rewound before the scan.
  source.clear();
  source.seekg(0);
  FileFacts facts = ScanSource(source);
  if (facts.readable) {
    // The scan read to the end, so the stream is rewound again for the definition pass.
    source.clear();
    source.seekg(0);
    NameScopes scopes;
    AddDefinitions(FindDefinitions(source, &scopes), facts);
    facts.scopes = FileScopes(scopes);
  }
  return facts;
}

// The scope's name is most often that of the entry before, whose text it then shares.
void FileDefinitions::Add(const Definition& definition) {
  // By default the scope goes at the end of names; when the previous entry has the same scope, its
  // text is shared. For two definitions in namespace "ns" in a row, "ns" is stored only once.
  std::uint32_t scopeOffset = static_cast<std::uint32_t>(names.size());
  if (!entries.empty() && ScopeOf(entries.back()) == definition.scope) {
    scopeOffset = entries.back().scopeOffset;
  } else {
    names += definition.scope;
  }
  // The name's offset is taken after the scope is appended but before the name is, which is what
  // `names += definition.name` below relies on.
  entries.push_back(
      {static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(definition.name.size()),
       definition.line, definition.kind, definition.scopeKind, definition.internal,
       definition.inactive, scopeOffset, static_cast<std::uint32_t>(definition.scope.size())});
  // Only a macro made inside a conditional has a nonzero number, and its record refers to the
  // entry by index.
  if (definition.conditional != 0) {
    macroBranches.push_back({static_cast<std::uint32_t>(entries.size() - 1), definition.conditional,
                             definition.branch, definition.conditionalEnd});
  }
  names += definition.name;
  // Bases and the aliased type follow the name in names, each tied to its entry by index, offset
  // and length.
  for (const std::string& base : definition.bases) {
    bases.push_back({static_cast<std::uint32_t>(entries.size() - 1),
                     static_cast<std::uint32_t>(names.size()),
                     static_cast<std::uint32_t>(base.size())});
    names += base;
  }
  if (!definition.aliased.empty()) {
    aliases.push_back({static_cast<std::uint32_t>(entries.size() - 1),
                       static_cast<std::uint32_t>(names.size()),
                       static_cast<std::uint32_t>(definition.aliased.size())});
    names += definition.aliased;
  }
}

FileScopes::FileScopes(const NameScopes& scopes) {
  std::size_t size = 0;
  for (const LocalName& local : scopes.locals) size += local.name.size() + local.type.size();
  for (const ClassLines& lines : scopes.classes) size += lines.className.size();
  names.reserve(size);
  const auto add = [this](std::string_view name, std::string_view type, std::uint64_t first,
                          std::uint64_t last, bool function) {
    // The span is kept in 32 bits, so a longer stretch is clamped to that maximum.
    constexpr std::uint64_t kLongest = std::numeric_limits<std::uint32_t>::max();
    // A type longer than Stretch::kLongestType is dropped, and the name is kept with no type.
    if (type.size() > Stretch::kLongestType) type = {};
    const Stretch stretch{first,
                          static_cast<std::uint32_t>(names.size()),
                          static_cast<std::uint32_t>(name.size()),
                          static_cast<std::uint32_t>(type.size()),
                          function,
                          static_cast<std::uint32_t>(std::min(last - first, kLongest))};
    names += name;
    names += type;
    return stretch;
  };
  locals.reserve(scopes.locals.size());
  for (const LocalName& local : scopes.locals) {
    locals.push_back(add(local.name, local.type, local.first, local.last, local.function));
  }
  classes.reserve(scopes.classes.size());
  for (const ClassLines& lines : scopes.classes) {
    classes.push_back(add(lines.className, {}, lines.first, lines.last, lines.memberFunction));
  }
  // Of stretches that start on one line, the outer goes first.
  const auto byFirst = [](const Stretch& a, const Stretch& b) {
    return a.first != b.first ? a.first < b.first : a.span > b.span;
  };
  std::stable_sort(locals.begin(), locals.end(), byFirst);
  std::stable_sort(classes.begin(), classes.end(), byFirst);
}

const std::vector<std::uint32_t>& OpenClassBodies::At(std::uint64_t line) {
  // next_ only moves forward, so lines must be asked for in rising order. Member function bodies
  // are skipped, and only class bodies are opened.
  for (; next_ < scopes_.classes.size() && scopes_.classes[next_].first <= line; ++next_) {
    if (scopes_.classes[next_].function) continue;
    // Bodies that ended before this class starts are closed first, which keeps open_ nested from
    // outer to inner.
    EndBefore(scopes_.classes[next_].first);
    open_.push_back(static_cast<std::uint32_t>(next_));
  }
  EndBefore(line);
  return open_;
}

void OpenClassBodies::EndBefore(std::uint64_t line) {
  while (!open_.empty() && scopes_.classes[open_.back()].last() < line) open_.pop_back();
}

}  // namespace lexpaint
