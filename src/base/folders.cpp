/*
 * Path helpers: joining a folder and a path, testing for a folder, and testing whether one folder
 * holds another by comparing their resolved parts.
 */
#include "base/folders.h"

#include <sys/stat.h>

#include <filesystem>

namespace lexpaint {

namespace fs = std::filesystem;

std::string JoinPath(const std::string& folder, std::string_view path) {
  if (path.empty()) return folder;
  if (!folder.empty() && folder.back() == '/') return folder + std::string(path);
  return folder + "/" + std::string(path);
}

bool IsFolder(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FolderHolds(const std::string& outer, const std::string& inner) {
  std::error_code error;
  // weakly_canonical allows outer not to exist yet, but canonical needs inner to exist; any error
  // counts as not held.
  const fs::path canonicalOuter = fs::weakly_canonical(outer, error);
  if (error) return false;
  const fs::path canonicalInner = fs::canonical(inner, error);
  if (error) return false;
  auto o = canonicalOuter.begin();
  auto i = canonicalInner.begin();
  // For example, /a/b holds /a/b/c: each part of outer matches in turn, and inner may go on past
  // it.
  for (; o != canonicalOuter.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == canonicalInner.end() || *o != *i) return false;
  }
  return true;
}

}  // namespace lexpaint
