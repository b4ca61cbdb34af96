#ifndef LEXPAINT_TESTS_FAKE_TREE_H_
#define LEXPAINT_TESTS_FAKE_TREE_H_

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "index/source_set.h"

namespace lexpaint {

// A tree held in memory, as facts: each file's includes, and the files whose start looks like
// source. Gather reads it as GatherSources reads a tree, and records which files it read.
struct FakeTree {
  std::vector<TreeFile> files;
  std::map<std::string, std::vector<IncludedName>> includes;
  std::set<std::string> startLikeSource;
  std::set<std::string> read;

  SourceSet Gather(const std::vector<std::string>& includeFolders = {}) {
    return GatherSources(
        files, includeFolders,
        [this](const TreeFile& file) {
          read.insert(file.path);
          FileFacts facts;
          facts.includes = includes[file.path];
          facts.lines = file.size;
          facts.readable = true;
          return facts;
        },
        [this](const TreeFile& file) { return startLikeSource.count(file.path) > 0; },
        [](std::size_t count, const std::function<void(std::size_t)>& job) {
          for (std::size_t i = 0; i < count; ++i) job(i);
        });
  }
};

}  // namespace lexpaint

#endif  // LEXPAINT_TESTS_FAKE_TREE_H_
