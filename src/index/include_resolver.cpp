/*
 * Maps the name written in an include to the index of a tree file. The constructor indexes files
 * by normalized path and by last component, and records every folder with its ancestors. Resolve
 * then tries candidates in a fixed order and takes the first hit. Quoted includes try the
 * includer's folder first. Then come the tree root, the given include folders, and "include" or
 * "src" folders above the includer. Last comes a path-suffix match that must be unique.
 */
#include "index/include_resolver.h"

namespace lexpaint {

std::optional<std::string> NormalizePath(std::string_view path) {
  // Absolute paths and ".." above the root fail. Empty parts and "." are dropped, so "a/./b/../c"
  // gives "a/c". An empty path gives "".
  if (!path.empty() && path.front() == '/') return std::nullopt;
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string joined;
  for (std::string_view part : parts) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

IncludeResolver::IncludeResolver(const std::vector<TreeFile>& files,
                                 const std::vector<std::string>& includeFolders)
    : files_(files) {
  byPath_.reserve(files.size());
  byName_.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    byPath_.emplace(files[i].path, i);
    byName_.emplace(NameOf(files[i].path), i);
    // The walk stops once a folder is already recorded, so shared ancestors are walked once. The
    // root "" is inserted before the walk ends there.
    for (std::string_view folder = FolderOf(files[i].path); folders_.insert(folder).second;) {
      if (folder.empty()) break;
      folder = FolderOf(folder);
    }
  }
  // Include folders that are absolute or climb above the root are dropped.
  for (const std::string& folder : includeFolders) {
    if (std::optional<std::string> normal = NormalizePath(folder)) {
      includeFolders_.push_back(*std::move(normal));
    }
  }
}

std::optional<std::size_t> IncludeResolver::Resolve(std::string_view includer,
                                                    std::string_view name, bool angled) const {
  if (!angled) {
    const std::size_t slash = includer.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : includer.substr(0, slash);
    if (auto found = Find(folder, name)) return found;
  }
  if (auto found = Find("", name)) return found;
  for (const std::string& folder : includeFolders_) {
    if (auto found = Find(folder, name)) return found;
  }
  // A name that climbs out of its folder is the includer's own business.
  if (name.substr(0, 3) == "../") return std::nullopt;
  if (auto found = FindAbove(includer, name, angled)) return found;
  // A bare angled name such as <vector> is never matched by suffix to a tree file of that name.
  if (angled && name.find('/') == std::string_view::npos) return std::nullopt;
  return FindBySuffix(name);
}

std::optional<std::size_t> IncludeResolver::FindAbove(std::string_view includer,
                                                      std::string_view name, bool angled) const {
  std::string_view folder = FolderOf(includer);
  for (;;) {
    std::string base(folder);
    if (!base.empty()) base += '/';
    // The root is skipped here, since Resolve already tried it. For includer "lib/a/x.cc", this
    // tries lib/a, lib/a/include, lib/a/src, then lib, then include and src at the root.
    if (!angled && !folder.empty()) {
      if (auto found = Find(folder, name)) return found;
    }
    for (const char* implied : {"include", "src"}) {
      const std::string inside = base + implied;
      if (folders_.count(inside) == 0) continue;
      if (auto found = Find(inside, name)) return found;
    }
    if (folder.empty()) return std::nullopt;
    folder = FolderOf(folder);
  }
}

std::optional<std::size_t> IncludeResolver::FindBySuffix(std::string_view name) const {
  const std::optional<std::string> normal = NormalizePath(name);
  // A name that normalizes to nothing, such as "a/..", matches no file.
  if (!normal || normal->empty()) return std::nullopt;
  const std::string end = "/" + *normal;
  std::optional<std::size_t> only;
  const auto [first, last] = byName_.equal_range(NameOf(*normal));
  for (auto candidate = first; candidate != last; ++candidate) {
    const std::string& path = files_[candidate->second].path;
    // Requiring "/" before the name keeps "x/b.h" from matching "ax/b.h". A path equal to the name
    // itself was already found at the root.
    if (path.size() < end.size() || path.compare(path.size() - end.size(), end.size(), end) != 0) {
      continue;
    }
    if (only) return std::nullopt;  // several files end so: none is the one
    only = candidate->second;
  }
  return only;
}

std::optional<std::size_t> IncludeResolver::Find(std::string_view folder,
                                                 std::string_view name) const {
  // An absolute name never joins a folder.
  if (!name.empty() && name.front() == '/') return std::nullopt;
  std::string joined(folder);
  if (!joined.empty()) joined += '/';
  joined += name;
  const std::optional<std::string> path = NormalizePath(joined);
  if (!path) return std::nullopt;
  const auto found = byPath_.find(*path);
  if (found == byPath_.end()) return std::nullopt;
  return found->second;
}

}  // namespace lexpaint
