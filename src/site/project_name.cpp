/*
 * Derives a project's name from a folder path: trailing slashes are dropped and the last part is
 * taken, but where that part reads as a version, the parent folder's name is used instead if there
 * is one.
 */
#include "site/project_name.h"

#include "base/source_tree.h"

namespace lexpaint {
namespace {

// Digits in groups joined by '.', after an optional 'v' or 'V'.
bool IsVersion(std::string_view name) {
  if (!name.empty() && (name[0] == 'v' || name[0] == 'V')) name.remove_prefix(1);
  bool digit = false;
  for (const char c : name) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && digit) {
      digit = false;
    } else {
      return false;
    }
  }
  // A trailing dot or a lone 'v' leaves digit false, so "1." and "v" are not versions.
  return digit;
}

std::string_view WithoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::string ProjectName(std::string_view path) {
  path = WithoutTrailingSlashes(path);
  const std::string_view name = NameOf(path);
  if (name.empty()) return std::string(path);
  if (!IsVersion(name)) return std::string(name);
  const std::string_view parent = NameOf(WithoutTrailingSlashes(FolderOf(path)));
  return parent.empty() ? std::string(name) : std::string(parent);
}

}  // namespace lexpaint
