/*
 * Walks a root folder depth first and records each regular file's relative path and size, with
 * names sorted within each folder and files listed before sub-folders. Names starting with '.' are
 * passed over. Links count only when they lead to regular files, so links to folders are never
 * followed. A folder whose device and inode match the skip path is not entered, and a folder that
 * cannot be opened is recorded instead of ending the walk.
 */
#include "base/source_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace lexpaint {
namespace {

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool valid = false;
};

// An empty path, or one that cannot be stat'ed, gives an invalid id, which skips nothing.
FileId IdOf(const std::string& path) {
  struct stat status;
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return {};
  return {status.st_dev, status.st_ino, true};
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

class Walker {
 public:
  Walker(const std::string& root, const std::string& skip) : root_(root), skip_(IdOf(skip)) {}

  TreeListing Walk() {
    WalkFolder("");
    return std::move(listing_);
  }

 private:
  // Lists the folder at `relative` ("" for the root): its files first, then its sub-folders.
  void WalkFolder(const std::string& relative) {
    const std::string path = relative.empty() ? root_ : root_ + "/" + relative;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) {
      listing_.unreadableFolders.push_back(relative);
      return;
    }
    std::vector<std::string> names;
    // This also drops "." and "..", and the temporary files AtomicFile makes.
    while (const dirent* entry = ::readdir(dir.get())) {
      if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> folders;
    for (const std::string& name : names) {
      const std::string child = relative.empty() ? name : relative + "/" + name;
      struct stat status;
      // AT_SYMLINK_NOFOLLOW shows whether the entry itself is a link. An entry removed since
      // readdir fails here and is passed over.
      if (::fstatat(::dirfd(dir.get()), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISLNK(status.st_mode)) {
        // A link counts only when it leads to a regular file.
        if (::fstatat(::dirfd(dir.get()), name.c_str(), &status, 0) != 0) continue;
        if (S_ISREG(status.st_mode)) AddFile(child, status);
      } else if (S_ISREG(status.st_mode)) {
        AddFile(child, status);
      } else if (S_ISDIR(status.st_mode) && !IsSkipped(status)) {
        folders.push_back(child);
      }
    }
    // The folder is closed before recursing, so only one folder handle is open at a time, however
    // deep the tree is.
    dir.reset();
    for (const std::string& folder : folders) WalkFolder(folder);
  }

  void AddFile(const std::string& relative, const struct stat& status) {
    listing_.files.push_back({relative, static_cast<std::uint64_t>(status.st_size)});
  }

  bool IsSkipped(const struct stat& status) const {
    return skip_.valid && status.st_dev == skip_.device && status.st_ino == skip_.inode;
  }

  std::string root_;
  FileId skip_;
  TreeListing listing_;
};

}  // namespace

TreeListing WalkTree(const std::string& root, const std::string& skip) {
  return Walker(root, skip).Walk();
}

// For "a/b/c.h" this gives "a/b"; for "c.h" it gives an empty view.
std::string_view FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// For "a/b/c.h" and for "c.h" alike, this gives "c.h".
std::string_view NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace lexpaint
