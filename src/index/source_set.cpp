/*
 * Picks a tree's sources and links their includes. FirstSources takes files by extension, or
 * probes files whose names have no '.', and ReadSources reads them in rounds, adding each newly
 * included file until a round adds none. GatherSources then numbers the read files in walk order
 * and resolves each include again to find the source it names and the reverse "included by" lists.
 * Reading and probing go through `run`, so the `read` and `probe` callbacks may run on several
 * threads at once.
 */
#include "index/source_set.h"

#include <algorithm>
#include <utility>

#include "index/include_resolver.h"
#include "read/source_files.h"

namespace lexpaint {
namespace {

// The files that are sources by their names, or by how they start.
std::vector<std::size_t> FirstSources(const std::vector<TreeFile>& files, const ProbeFile& probe,
                                      const RunJobs& run) {
  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Only these files are probed; collecting them in ascending order lets the merge below keep
    // one cursor into `unnamed`.
    if (NameOf(files[i].path).find('.') == std::string_view::npos) unnamed.push_back(i);
  }
  std::vector<char> startsLikeSource(unnamed.size());
  run(unnamed.size(), [&](std::size_t job) { startsLikeSource[job] = probe(files[unnamed[job]]); });
  std::vector<std::size_t> sources;
  for (std::size_t i = 0, u = 0; i < files.size(); ++i) {
    // `u` advances only when file `i` is the next unnamed one, so each probe result is matched to
    // its own file.
    const bool isUnnamed = u < unnamed.size() && unnamed[u] == i;
    if (isUnnamed ? startsLikeSource[u++] : HasSourceExtension(NameOf(files[i].path))) {
      sources.push_back(i);
    }
  }
  return sources;
}

// Reads the files that are sources at first, then every file their includes name, and so on until
// no include names a file that is not yet a source.
std::vector<std::optional<FileFacts>> ReadSources(const std::vector<TreeFile>& files,
                                                  const IncludeResolver& resolver,
                                                  const ReadFile& read, const ProbeFile& probe,
                                                  const RunJobs& run) {
  std::vector<std::optional<FileFacts>> facts(files.size());
  std::vector<std::size_t> batch = FirstSources(files, probe, run);
  // Marks a file once it is queued, so a header included from many sources is read in one round
  // only, and the loop ends once every reachable file is marked.
  std::vector<bool> isSource(files.size());
  for (std::size_t i : batch) isSource[i] = true;
  while (!batch.empty()) {
    // The largest first, so that no thread is left with a large file once the others are done.
    std::vector<std::size_t> largestFirst = batch;
    std::stable_sort(
        largestFirst.begin(), largestFirst.end(),
        [&files](std::size_t a, std::size_t b) { return files[a].size > files[b].size; });
    run(largestFirst.size(),
        [&](std::size_t job) { facts[largestFirst[job]] = read(files[largestFirst[job]]); });
    std::vector<std::size_t> next;
    for (std::size_t i : batch) {
      // Every file of `batch` was read just above, so `facts[i]` holds a value here.
      for (const IncludedName& include : facts[i]->includes) {
        const auto found = resolver.Resolve(files[i].path, include.name, include.angled);
        if (found && !isSource[*found]) {
          isSource[*found] = true;
          next.push_back(*found);
        }
      }
    }
    // Sorting keeps the next round's include scan in file order, whatever order the includes came
    // in.
    std::sort(next.begin(), next.end());
    batch = std::move(next);
  }
  return facts;
}

}  // namespace

SourceSet GatherSources(std::vector<TreeFile> files, const std::vector<std::string>& includeFolders,
                        const ReadFile& read, const ProbeFile& probe, const RunJobs& run) {
  SourceSet tree;
  tree.files = std::move(files);
  // Built over `tree.files`, not `files`, which was moved from: the resolver keeps a reference to
  // the vector.
  const IncludeResolver resolver(tree.files, includeFolders);
  std::vector<std::optional<FileFacts>> facts = ReadSources(tree.files, resolver, read, probe, run);

  std::vector<std::optional<std::size_t>> sourceOf(tree.files.size());
  for (std::size_t i = 0; i < tree.files.size(); ++i) {
    if (!facts[i]) continue;
    // Sources are numbered in file order, so source numbers rise with file indices.
    sourceOf[i] = tree.sources.size();
    tree.sources.push_back({i, *std::move(facts[i]), {}, {}});
  }
  for (SourceFile& source : tree.sources) {
    const std::string& path = tree.files[source.file].path;
    for (const IncludedName& include : source.facts.includes) {
      const auto file = resolver.Resolve(path, include.name, include.angled);
      // This is the same resolver call ReadSources made, so a found file was marked as a source
      // and read there, and `sourceOf` holds its number.
      source.includedSources.push_back(file ? sourceOf[*file] : std::nullopt);
    }
  }
  for (std::size_t s = 0; s < tree.sources.size(); ++s) {
    for (const std::optional<std::size_t>& included : tree.sources[s].includedSources) {
      if (!included) continue;
      std::vector<std::size_t>& by = tree.sources[*included].includedBy;
      // `s` only grows, so a source's entries stay ascending. A source that includes the same
      // header twice pushes consecutively, and this check keeps one entry: source 3 naming "a.h"
      // twice adds 3 once.
      if (by.empty() || by.back() != s) by.push_back(s);
    }
  }
  return tree;
}

}  // namespace lexpaint
