#ifndef LEXPAINT_INDEX_INCLUDE_RESOLVER_H_
#define LEXPAINT_INDEX_INCLUDE_RESOLVER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/source_tree.h"

namespace lexpaint {

// `path` with its parts joined by single '/', "." parts dropped and each ".." taking away the part
// before it; nothing if a ".." would leave the root or `path` is absolute.
std::optional<std::string> NormalizePath(std::string_view path);

// Finds the file of a tree that an #include names, as a build of the tree would. A quoted name is
// looked up in the including file's folder, then in the root, then in each include folder; an
// angled name in the root and the include folders only. Then, as the tree's own build would be
// told: in the "include" and "src" folders of the includer's folder and of each folder above it,
// and for a quoted name, in those folders themselves; at last, the one file of the tree whose path
// ends in the name, if only one does, where the name is quoted or has a folder in it ("a/b.h"). An
// angled name alone, such as <stdint.h>, is the system's, never a copy deep in the tree.
class IncludeResolver {
 public:
  // `files` must outlive the resolver. `includeFolders` are paths from the root, in search order.
  IncludeResolver(const std::vector<TreeFile>& files,
                  const std::vector<std::string>& includeFolders);

  // The index in `files` of what `includer` (a path from the root) means by `name`, or nothing.
  std::optional<std::size_t> Resolve(std::string_view includer, std::string_view name,
                                     bool angled) const;

 private:
  std::optional<std::size_t> Find(std::string_view folder, std::string_view name) const;
  std::optional<std::size_t> FindAbove(std::string_view includer, std::string_view name,
                                       bool angled) const;
  std::optional<std::size_t> FindBySuffix(std::string_view name) const;

  std::unordered_map<std::string_view, std::size_t> byPath_;
  // The files by their last part: path ends are looked up among those of the name's last part.
  std::unordered_multimap<std::string_view, std::size_t> byName_;
  std::unordered_set<std::string_view> folders_;  // every folder that holds a file, the root too
  const std::vector<TreeFile>& files_;
  std::vector<std::string> includeFolders_;
};

}  // namespace lexpaint

#endif  // LEXPAINT_INDEX_INCLUDE_RESOLVER_H_
