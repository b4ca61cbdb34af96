#ifndef LEXPAINT_INDEX_SOURCE_SET_H_
#define LEXPAINT_INDEX_SOURCE_SET_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/source_tree.h"
#include "read/file_facts.h"

namespace lexpaint {

// A C or C++ file of a tree: its facts, and its includes resolved to the other sources.
struct SourceFile {
  std::size_t file = 0;  // index into SourceSet::files
  FileFacts facts;
  // For each of facts.includes, the source it names, if the tree has it.
  std::vector<std::optional<std::size_t>> includedSources;
  // The sources with an include that names this one, each once, in order.
  std::vector<std::size_t> includedBy{};
};

// The sources of a tree, numbered in the order of the walk: what the index merges.
struct SourceSet {
  std::vector<TreeFile> files;      // every file of the tree, as walked
  std::vector<SourceFile> sources;  // in walk order

  // The path of the source numbered `source` from the tree's root.
  const std::string& PathOf(std::size_t source) const { return files[sources[source].file].path; }
};

// Reads one file of the tree for GatherSources: the whole of it, or whether its start is C or C++.
using ReadFile = std::function<FileFacts(const TreeFile& file)>;
using ProbeFile = std::function<bool(const TreeFile& file)>;
// Runs every job(i), i < count, perhaps in parallel.
using RunJobs = std::function<void(std::size_t count, const std::function<void(std::size_t)>& job)>;

// Chooses and reads the sources of a tree: every file with a source extension, every file with no
// '.' in its name that `probe` finds to start like C or C++, and every file that an #include of a
// source names, found with `includeFolders` as IncludeResolver does.
SourceSet GatherSources(std::vector<TreeFile> files, const std::vector<std::string>& includeFolders,
                        const ReadFile& read, const ProbeFile& probe, const RunJobs& run);

}  // namespace lexpaint

#endif  // LEXPAINT_INDEX_SOURCE_SET_H_
