/*
 * Decides whether a file holds C or C++, either by the suffix of its name or by its first bytes.
 * Names are checked against two fixed suffix tables: every source and header suffix, and only
 * those of compiled sources. The match is case-sensitive, so ".C" and ".H" count apart from ".c"
 * and ".h".
 */
#include "read/source_files.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace lexpaint {
namespace {

constexpr std::array<std::string_view, 18> kSourceExtensions = {
    ".c",   ".cc",  ".cpp", ".cxx", ".c++", ".C",   ".h",   ".hh",  ".hpp",
    ".hxx", ".h++", ".H",   ".inl", ".ipp", ".tcc", ".tpp", ".ixx", ".cppm"};
constexpr std::array<std::string_view, 8> kCompiledExtensions = {".c",   ".cc", ".cpp", ".cxx",
                                                                 ".c++", ".C",  ".ixx", ".cppm"};

// The name must be longer than the suffix, so ".c" alone is not a source but "a.c" is.
bool EndsIn(std::string_view name, std::string_view extension) {
  return name.size() > extension.size() && name.substr(name.size() - extension.size()) == extension;
}

}  // namespace

bool HasSourceExtension(std::string_view name) {
  return std::any_of(kSourceExtensions.begin(), kSourceExtensions.end(),
                     [name](std::string_view extension) { return EndsIn(name, extension); });
}

bool HasCompiledExtension(std::string_view name) {
  return std::any_of(kCompiledExtensions.begin(), kCompiledExtensions.end(),
                     [name](std::string_view extension) { return EndsIn(name, extension); });
}

bool StartsLikeSource(std::string_view head) {
  if (head.find('\0') != std::string_view::npos) return false;
  const std::size_t first = head.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return false;
  head.remove_prefix(first);
  if (head.substr(0, 2) == "//" || head.substr(0, 2) == "/*") return true;
  if (head.front() != '#') return false;
  // Spaces and tabs may stand between '#' and the directive's word, as in "#  include <x>"; a lone
  // '#' leaves the view empty.
  head.remove_prefix(std::min(head.find_first_not_of(" \t", 1), head.size()));
  for (std::string_view directive : {"include", "ifndef", "ifdef", "if", "define", "pragma"}) {
    if (head.substr(0, directive.size()) != directive) continue;
    // The word must be followed by a blank, '(', '<', '"' or the end of `head`, which counts as a
    // line end, so "#includes" and "#iffy" fail while "#if(X)" passes.
    const char next = head.size() > directive.size() ? head[directive.size()] : '\n';
    if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '(' || next == '<' ||
        next == '"') {
      return true;
    }
  }
  return false;
}

}  // namespace lexpaint
