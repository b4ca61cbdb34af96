/*
 * Tests how PlanSite names pages and lists folders, using trees built with FakeTree and turned
 * into PlanSite's input by Gather. PagePaths looks up each page's file with the page's own index,
 * so the maps compare file paths with page paths. The cases show page names made from the file
 * name plus ".html" inside the file's folder, with underscores added where a name is already taken
 * by another page or by a folder.
 */
#include "site/site_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_tree.h"

namespace lexpaint {
namespace {

// The page path of each file that has a page, by the file's path.
std::map<std::string, std::string> PagePaths(const SitePlan& plan) {
  std::map<std::string, std::string> paths;
  // PathOf is called with the page index, so each page is paired with the file of the same index.
  for (std::size_t p = 0; p < plan.pages.size(); ++p)
    paths[plan.tree.PathOf(p)] = plan.pages[p].path;
  return paths;
}

// Each page is named after its file, in the folder of its file.
TEST(SitePlanTest, PagesNamedAfterTheirFiles) {
  FakeTree tree;
  // vector, lib/loose and lib/x.def have no known source extension; startLikeSource and the
  // include from a.cpp are what the expected map shows giving them pages.
  tree.files = {{"a.cpp", 1}, {"vector", 1}, {"lib/h.hpp", 1}, {"lib/loose", 1}, {"lib/x.def", 1}};
  tree.includes["a.cpp"] = {{"lib/x.def", false}};
  tree.startLikeSource = {"vector", "lib/loose"};
  EXPECT_EQ(PagePaths(PlanSite(tree.Gather())), (std::map<std::string, std::string>{
                                                    {"a.cpp", "a.cpp.html"},
                                                    {"vector", "vector.html"},
                                                    {"lib/h.hpp", "lib/h.hpp.html"},
                                                    {"lib/loose", "lib/loose.html"},
                                                    {"lib/x.def", "lib/x.def.html"},
                                                }));
}

TEST(SitePlanTest, ClashingPageNamesGetUnderscores) {
  FakeTree tree;
  tree.files = {{"index", 1}, {"index_", 1}, {"sub.html", 1}, {"sub.html/a.h", 1}, {"x.h", 1}};
  tree.startLikeSource = {"index", "index_"};
  tree.includes["x.h"] = {{"sub.html", false}};
  // The file "index" does not get index.html. It also cannot take index_.html, which belongs to
  // the file "index_", so it gets two underscores. A file and a folder both named sub.html do not
  // clash, since the file's page is sub.html.html.
  EXPECT_EQ(PagePaths(PlanSite(tree.Gather())),
            (std::map<std::string, std::string>{
                {"index", "index__.html"},  // index_.html is index_'s
                {"index_", "index_.html"},
                {"sub.html", "sub.html.html"},
                {"sub.html/a.h", "sub.html/a.h.html"},
                {"x.h", "x.h.html"},
            }));
  FakeTree folderClash;
  folderClash.files = {{"a", 1}, {"a.html/b.h", 1}};
  folderClash.startLikeSource = {"a"};
  // The file "a" would have the page a.html, but that name is taken by a folder, so it becomes
  // a_.html.
  EXPECT_EQ(
      PagePaths(PlanSite(folderClash.Gather())),
      (std::map<std::string, std::string>{{"a", "a_.html"}, {"a.html/b.h", "a.html/b.h.html"}}));
}

TEST(SitePlanTest, FoldersListSubfoldersAndPagesByName) {
  FakeTree tree;
  tree.files = {{"z.h", 1}, {"a.h", 1}, {"src/b/c.h", 1}, {"src/a.c", 1}, {"doc/readme.txt", 1}};
  // doc/readme.txt gets no page, so doc is not listed. src is kept even though its only page is
  // src/a.c, because it also holds src/b.
  const SitePlan plan = PlanSite(tree.Gather());
  std::vector<std::string> folders;
  for (const SiteFolder& folder : plan.folders) folders.push_back(folder.path);
  EXPECT_EQ(folders, (std::vector<std::string>{"", "src", "src/b"}));
  const SiteFolder& root = plan.folders[0];
  ASSERT_EQ(root.subfolders.size(), 1u);
  EXPECT_EQ(plan.folders[root.subfolders[0]].path, "src");
  std::vector<std::string> rootPages;
  for (std::size_t p : root.pages) rootPages.push_back(plan.pages[p].path);
  // Root pages are sorted by name, not by input order, which listed z.h first.
  EXPECT_EQ(rootPages, (std::vector<std::string>{"a.h.html", "z.h.html"}));
}

}  // namespace
}  // namespace lexpaint
