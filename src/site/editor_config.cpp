/*
 * Reads an .editorconfig into a list of glob-headed sections and answers the tab width of a path.
 * Read keeps only section headers and the tab_width and indent_size keys. WidthOf checks every
 * section in file order, so later matches override earlier ones, and tab_width wins over
 * indent_size. Globs are matched recursively: Match walks the glob one character at a time. It
 * hands '*' to a loop that retries the rest at each position and '{' to MatchAlternatives, which
 * tries each word or a number range before the rest of the glob.
 */
#include "site/editor_config.h"

#include <cstdlib>

#include "base/source_tree.h"

namespace lexpaint {
namespace {

// Values above this, and zero, count as unset.
constexpr unsigned kMaxTabWidth = 32;

std::string_view Trimmed(std::string_view text) {
  // This also strips the '\r' that getline leaves on lines with CRLF endings; text that is all
  // blanks gives "".
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// A width from 1 to kMaxTabWidth, or nothing.
std::optional<unsigned> WidthIn(std::string_view value) {
  // At most three digits, so the sum cannot overflow before the range check. For example, "4"
  // gives 4, "033" gives 33 and is refused, and "tab" or "-2" give nothing.
  if (value.empty() || value.size() > 3) return std::nullopt;
  unsigned width = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    width = width * 10 + static_cast<unsigned>(c - '0');
  }
  if (width == 0 || width > kMaxTabWidth) return std::nullopt;
  return width;
}

// The index of the bracket that closes the one at `open`, or npos.
std::size_t Closing(std::string_view glob, std::size_t open, char opening, char closing) {
  // Depth is counted from the opener at `open`, and the character after a backslash is skipped, so
  // "{a,{b}}" closes at its last brace.
  int depth = 0;
  for (std::size_t k = open; k < glob.size(); ++k) {
    if (glob[k] == '\\') {
      ++k;
    } else if (glob[k] == opening) {
      ++depth;
    } else if (glob[k] == closing && --depth == 0) {
      return k;
    }
  }
  return std::string_view::npos;
}

bool Match(std::string_view glob, std::string_view text);

// At a set "[...]" that ends at `close`: whether `c` is in it.
bool InSet(std::string_view set, char c) {
  // A leading '!' negates the set. A character, then '-', then another is an inclusive range, so
  // "a-cx" holds a, b, c and x; a '-' with nothing after it is literal.
  const bool negated = !set.empty() && set[0] == '!';
  if (negated) set.remove_prefix(1);
  bool found = false;
  for (std::size_t k = 0; k < set.size(); ++k) {
    if (k + 2 < set.size() && set[k + 1] == '-') {
      found = found || (c >= set[k] && c <= set[k + 2]);
      k += 2;
    } else {
      found = found || c == set[k];
    }
  }
  return found != negated;
}

// "{1..9}": a whole number of `text`'s start in the range, then the rest of the glob.
bool MatchRange(std::string_view range, std::string_view rest, std::string_view text) {
  // The text's start is read as an optional '-' and then every digit after it, compared with both
  // bounds, and the rest of the glob must match what follows. For example, with "{1..10}.txt",
  // "7.txt" matches, but "x.txt" does not because it starts with no digit.
  const std::size_t dots = range.find("..");
  const std::string low(range.substr(0, dots));
  const std::string high(range.substr(dots + 2));
  std::size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || (digits == 1 && text[0] == '-')) return false;
  const long value = std::strtol(std::string(text.substr(0, digits)).c_str(), nullptr, 10);
  return value >= std::strtol(low.c_str(), nullptr, 10) &&
         value <= std::strtol(high.c_str(), nullptr, 10) && Match(rest, text.substr(digits));
}

bool IsRange(std::string_view inside) {
  const std::size_t dots = inside.find("..");
  // Each bound must be digits with an optional leading '-', and '..' must have something before
  // and after it: "1..9" and "-3..3" qualify, while "..9" and "1.." do not.
  if (dots == std::string_view::npos || dots == 0) return false;
  for (std::size_t k = 0; k < inside.size(); ++k) {
    const char c = inside[k];
    if (k == dots || k == dots + 1) continue;
    if (!((c >= '0' && c <= '9') || (c == '-' && (k == 0 || k == dots + 2)))) return false;
  }
  return dots + 2 < inside.size();
}

// "{a,b}": one of its words, then the rest of the glob; a brace with no comma is itself.
bool MatchAlternatives(std::string_view glob, std::size_t close, std::string_view text) {
  const std::string_view inside = glob.substr(1, close - 1);
  const std::string_view rest = glob.substr(close + 1);
  if (IsRange(inside)) return MatchRange(inside, rest, text);
  std::size_t start = 0;
  int depth = 0;
  bool comma = false;
  // The scan runs one past the end so the last word is handled like the others. A comma at brace
  // depth zero ends a word, and each word is spliced before the rest of the glob and matched as a
  // whole.
  for (std::size_t k = 0; k <= inside.size(); ++k) {
    if (k < inside.size() && inside[k] == '\\') {
      ++k;
      continue;
    }
    if (k < inside.size() && inside[k] == '{') ++depth;
    if (k < inside.size() && inside[k] == '}') --depth;
    if (k == inside.size() || (inside[k] == ',' && depth == 0)) {
      comma = comma || k < inside.size();
      // With no comma, reaching the end stops the loop and the brace is handled below as literal
      // text.
      if (k == inside.size() && !comma) break;
      if (Match(std::string(inside.substr(start, k - start)) + std::string(rest), text)) {
        return true;
      }
      start = k + 1;
    }
  }
  // A brace with no comma matches a literal '{', then the glob continues from the character after
  // it, so the glob "{x}" matches the text "{x}".
  return !comma && !text.empty() && text[0] == '{' && Match(glob.substr(1), text.substr(1));
}

bool Match(std::string_view glob, std::string_view text) {
  while (!glob.empty()) {
    const char c = glob[0];
    if (c == '*') {
      // A single '*' stops at '/' but '**' does not: "*.c" matches "a.c" but not "d/a.c".
      const bool across = glob.size() > 1 && glob[1] == '*';
      const std::string_view rest = glob.substr(across ? 2 : 1);
      for (std::size_t k = 0;; ++k) {
        if (Match(rest, text.substr(k))) return true;
        if (k == text.size() || (!across && text[k] == '/')) return false;
      }
    }
    // A '{' with no closing brace falls through and is compared as a plain character.
    if (c == '{') {
      const std::size_t close = Closing(glob, 0, '{', '}');
      if (close != std::string_view::npos) return MatchAlternatives(glob, close, text);
    }
    if (text.empty()) return false;
    if (c == '?') {
      if (text[0] == '/') return false;
    } else if (c == '[' && glob.find(']', 2) != std::string_view::npos) {
      const std::size_t close = glob.find(']', 2);
      if (text[0] == '/' || !InSet(glob.substr(1, close - 1), text[0])) return false;
      // This removes everything up to the ']'; the shared step below removes the ']' itself.
      glob.remove_prefix(close);
    } else if (c == '\\' && glob.size() > 1) {
      if (glob[1] != text[0]) return false;
      glob.remove_prefix(1);
    } else if (c != text[0]) {
      return false;
    }
    glob.remove_prefix(1);
    text.remove_prefix(1);
  }
  return text.empty();
}

}  // namespace

bool MatchesEditorGlob(std::string_view glob, std::string_view path) {
  if (glob.find('/') == std::string_view::npos) return Match(glob, NameOf(path));
  if (glob[0] == '/') glob.remove_prefix(1);
  return Match(glob, path);
}

EditorTabWidths EditorTabWidths::Read(std::istream& text) {
  EditorTabWidths widths;
  for (std::string line; std::getline(text, line);) {
    const std::string_view trimmed = Trimmed(line);
    // Comments starting with '#' or ';', key lines before the first header, and lines with no '='
    // are skipped.
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      // The header runs to the last ']' on the line, so a glob like "[*.[ch]]" keeps its inner
      // brackets.
      const std::size_t close = trimmed.rfind(']');
      if (close == std::string_view::npos || close == 0) continue;
      widths.sections_.push_back({std::string(trimmed.substr(1, close - 1)), {}, {}});
      continue;
    }
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || widths.sections_.empty()) continue;
    const std::string key = Lower(Trimmed(trimmed.substr(0, equals)));
    // Keys and values are lowercased, so "Tab_Width = 4" counts. A repeated key overrides the
    // earlier one, and an invalid value clears it.
    const std::string value = Lower(Trimmed(trimmed.substr(equals + 1)));
    Section& section = widths.sections_.back();
    if (key == "tab_width") section.tabWidth = WidthIn(value);
    if (key == "indent_size") section.indentSize = WidthIn(value);
  }
  return widths;
}

std::optional<unsigned> EditorTabWidths::WidthOf(std::string_view path) const {
  std::optional<unsigned> tabWidth;
  std::optional<unsigned> indentSize;
  for (const Section& section : sections_) {
    if (!MatchesEditorGlob(section.glob, path)) continue;
    // Each matching section overrides only the keys it sets. For example, with [*] tab_width=8
    // followed by [*.c] indent_size=4, a .c file gets 8, because tab_width wins whichever section
    // set it.
    if (section.tabWidth) tabWidth = section.tabWidth;
    if (section.indentSize) indentSize = section.indentSize;
  }
  return tabWidth ? tabWidth : indentSize;
}

}  // namespace lexpaint
