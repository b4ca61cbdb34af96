#include "index/source_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_tree.h"

namespace lexpaint {
namespace {

// The sources are the files named as C or C++, those without an extension that start like it,
// and whatever their includes name, read once each; includes resolve to sources, both ways.
TEST(SourceSetTest, SourcesByExtensionStartAndInclude) {
  FakeTree tree;
  tree.files = {{"README", 1},    {"a.cpp", 1},    {"b.C", 1},      {"notes.txt", 1},
                {"vector", 1},    {"x.def", 1},    {"y.inc", 1},    {"z.inc", 1},
                {"lib/h.hpp", 1}, {"lib/data", 1}, {"lib/loose", 1}};
  tree.includes["a.cpp"] = {{"x.def", false}, {"vector", true}, {"missing.h", false}};
  tree.includes["x.def"] = {{"y.inc", false}};
  tree.startLikeSource = {"lib/loose", "notes.txt"};  // a name with '.' is never probed
  const SourceSet sources = tree.Gather();
  std::vector<std::string> paths;
  for (std::size_t s = 0; s < sources.sources.size(); ++s) paths.push_back(sources.PathOf(s));
  EXPECT_EQ(paths, (std::vector<std::string>{"a.cpp", "b.C", "vector", "x.def", "y.inc",
                                             "lib/h.hpp", "lib/loose"}));
  EXPECT_EQ(tree.read.count("z.inc"), 0u);

  const SourceFile& a = sources.sources[0];
  ASSERT_EQ(a.includedSources.size(), 3u);
  EXPECT_EQ(sources.PathOf(*a.includedSources[0]), "x.def");
  EXPECT_EQ(sources.PathOf(*a.includedSources[1]), "vector");
  EXPECT_FALSE(a.includedSources[2].has_value());
  EXPECT_EQ(sources.sources[*a.includedSources[0]].includedBy, std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace lexpaint
