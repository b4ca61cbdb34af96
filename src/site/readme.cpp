/*
 * Picks each folder's README and renders it for the folder index. FindReadmes ranks file names
 * with ReadmeRank and keeps the best file per folder that is small enough. ReadmeSection renders
 * Markdown through MarkdownToHtml, with ReadmeLinkHref rewriting its links, and escapes any other
 * text into a pre block. ReadmeLinkHref decodes a link, resolves it against the folder, and then
 * looks for a matching folder index or page.
 */
#include "site/readme.h"

#include <unordered_map>

#include "base/markup_text.h"
#include "base/source_tree.h"
#include "site/markdown_html.h"
#include "site/page_frame.h"

namespace lexpaint {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Only ASCII letters are lowered; other bytes, UTF-8 included, pass unchanged.
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// The extension of a README's name after "readme.", lowercased; "" for none.
std::string ExtensionOf(std::string_view name) {
  // Seven is the length of "readme.", so "README.MD" gives "md" and a bare "README" gives "".
  return name.size() > 7 ? Lower(name.substr(7)) : "";
}

bool IsMarkdown(std::string_view name) {
  const std::string extension = ExtensionOf(name);
  return extension == "md" || extension == "markdown" || extension == "mdown" || extension == "mkd";
}

// `text` with each %XX as the byte it stands for.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto hex = [&](std::size_t at) {
      // Reading past the end yields '\0', which is not a hex digit, so a trailing "%" or "%4" is
      // copied as it stands.
      const char c = at < text.size() ? text[at] : '\0';
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : -1;
    };
    if (text[k] == '%' && hex(k + 1) >= 0 && hex(k + 2) >= 0) {
      // For "%2F", 2 * 16 + 15 = 47, a slash; the two digits are then skipped.
      out += static_cast<char>(hex(k + 1) * 16 + hex(k + 2));
      k += 2;
    } else {
      out += text[k];
    }
  }
  return out;
}

// The path from the tree's root that `path`, relative to the folder `from`, names, or nothing where
// it leaves the tree.
std::optional<std::string> Resolve(std::string_view from, std::string_view path) {
  std::vector<std::string_view> parts;
  std::string_view rest = from;
  // The folder's parts form the starting stack; an empty `from` is the tree's root.
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    parts.push_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
  }
  for (rest = path; !rest.empty();) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    // Doubled or trailing slashes and "." parts name nothing and are skipped.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." with no part left would climb above the root.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string joined;
  for (const std::string_view part : parts) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

// A fragment that a page of the site has: a line or a range of lines.
bool IsLineFragment(std::string_view fragment) {
  // Consumes an 'L' and its digits from `fragment`, narrowing it in place, and tells whether any
  // digit was there.
  const auto number = [&fragment]() {
    if (fragment.empty() || fragment[0] != 'L') return false;
    fragment.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < fragment.size() && fragment[digits] >= '0' && fragment[digits] <= '9') ++digits;
    fragment.remove_prefix(digits);
    return digits > 0;
  };
  if (!number()) return false;
  if (fragment.empty()) return true;
  if (fragment[0] != '-') return false;
  fragment.remove_prefix(1);
  // For "L42-L50", the first call eats "L42", the dash is dropped, and the second call must eat
  // "L50" through to the end.
  return number() && fragment.empty();
}

}  // namespace

std::optional<int> ReadmeRank(std::string_view name) {
  const std::string lower = Lower(name);
  // The name must be "readme" alone or followed by a dot, so "readme2" is refused.
  if (lower.compare(0, 6, "readme") != 0 || (lower.size() > 6 && lower[6] != '.')) {
    return std::nullopt;
  }
  if (IsMarkdown(name)) return 0;
  const std::string extension = ExtensionOf(name);
  if (extension.empty()) return 1;
  if (extension == "txt") return 2;
  if (extension == "rst") return 3;
  return 4;
}

std::vector<std::optional<std::size_t>> FindReadmes(const SitePlan& plan) {
  std::unordered_map<std::string_view, std::size_t> folders;
  for (std::size_t f = 0; f < plan.folders.size(); ++f) folders.emplace(plan.folders[f].path, f);
  std::vector<std::optional<std::size_t>> readmes(plan.folders.size());
  std::vector<int> ranks(plan.folders.size());
  for (std::size_t file = 0; file < plan.tree.files.size(); ++file) {
    const std::string& path = plan.tree.files[file].path;
    const std::optional<int> rank = ReadmeRank(NameOf(path));
    if (!rank || plan.tree.files[file].size > kMaxReadmeSize) continue;
    const auto folder = folders.find(FolderOf(path));
    if (folder == folders.end()) continue;
    // A better rank replaces the folder's pick; on a tie, the file met first in tree order stays.
    if (readmes[folder->second] && ranks[folder->second] <= *rank) continue;
    readmes[folder->second] = file;
    ranks[folder->second] = *rank;
  }
  return readmes;
}

std::string ReadmeLinkHref(const SitePlan& plan, std::size_t folder, std::string_view url) {
  const std::size_t hash = url.find('#');
  const std::string_view fragment =
      hash == std::string_view::npos ? std::string_view() : url.substr(hash + 1);
  // The path ends at the first '?' or '#'; the npos of a missing one loses to the other in
  // std::min.
  const std::string_view path = url.substr(0, std::min(url.find('?'), hash));
  const std::optional<std::string> target =
      Resolve(plan.folders[folder].path, PercentDecoded(path));
  if (!target) return "";
  const std::string from = IndexPath(plan.folders[folder]);
  // A folder of the site is matched first, linking to its index.
  for (const SiteFolder& shown : plan.folders) {
    if (shown.path == *target) return RelativeHref(from, IndexPath(shown));
  }
  for (const SiteFolder& shown : plan.folders) {
    if (shown.path != FolderOf(*target)) continue;
    for (const std::size_t page : shown.pages) {
      if (plan.tree.PathOf(page) != *target) continue;
      std::string href = RelativeHref(from, plan.pages[page].path);
      // Any other fragment is dropped, leaving a bare link to the page.
      if (IsLineFragment(fragment)) href.append("#").append(fragment);
      return href;
    }
  }
  return "";
}

std::string ReadmeSection(const SitePlan& plan, std::size_t folder, std::string_view path,
                          std::string_view text) {
  // A NUL byte marks the file as not text, and nothing is shown.
  if (text.find('\0') != std::string_view::npos) return "";
  const std::string_view name = NameOf(path);
  std::string section =
      "<article class=\"Readme\" aria-labelledby=\"readme-name\">\n"
      "<div class=\"ReadmeName\" id=\"readme-name\">" +
      EscapeHtml(name) + "</div>\n";
  if (IsMarkdown(name)) {
    section += "<div class=\"Markdown\">\n";
    section += MarkdownToHtml(
        text, [&plan, folder](std::string_view url) { return ReadmeLinkHref(plan, folder, url); });
    section += "</div>\n";
  } else {
    section += "<pre class=\"Plain\">\n" + EscapeHtml(text) + "</pre>\n";
  }
  return section + "</article>\n";
}

}  // namespace lexpaint
