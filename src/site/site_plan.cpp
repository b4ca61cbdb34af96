#include "site/site_plan.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace lexpaint {
namespace {

// Adds the folder at `path` and those above it, returning its index.
std::size_t AddFolder(std::string_view path, std::vector<SiteFolder>* folders,
                      std::map<std::string, std::size_t, std::less<>>* byPath) {
  const auto found = byPath->find(path);
  if (found != byPath->end()) return found->second;
  const std::size_t parent = AddFolder(FolderOf(path), folders, byPath);
  const std::size_t index = folders->size();
  folders->push_back({std::string(path), "", parent, {}, {}});
  byPath->emplace(std::string(path), index);
  (*folders)[parent].subfolders.push_back(index);
  return index;
}

// The names of the files the site writes in `folder` besides its pages.
std::set<std::string, std::less<>> ReservedNames(const SiteFolder& folder) {
  std::set<std::string, std::less<>> reserved = {std::string(kIndexName)};
  if (folder.path.empty()) {
    reserved.emplace(kStylesheetName);
    reserved.emplace(kScriptName);
    reserved.emplace(kTagsName);
    reserved.emplace(kFaviconName);
    reserved.emplace(kSearchFolderName);
  }
  return reserved;
}

// Places the sub-folders of `folder`, whose own place is known, in the site: each under its own
// name, unless the folder writes a file of that name.
void PlaceSubfolders(const SiteFolder& folder, std::vector<SiteFolder>* folders) {
  std::set<std::string, std::less<>> taken = ReservedNames(folder);
  for (std::size_t sub : folder.subfolders) taken.emplace(NameOf((*folders)[sub].path));
  for (std::size_t sub : folder.subfolders) {
    std::string name(NameOf((*folders)[sub].path));
    if (ReservedNames(folder).count(name) != 0) {
      do name += '_';
      while (!taken.insert(name).second);
    }
    (*folders)[sub].sitePath = folder.sitePath.empty() ? name : folder.sitePath + "/" + name;
  }
}

// Names the pages of one folder: natural names first, so that a page keeps its natural name
// whenever it is free, then the others.
void NamePages(const SiteFolder& folder, const std::vector<SiteFolder>& folders,
               const SourceSet& tree, std::vector<SitePage>* pages) {
  std::set<std::string, std::less<>> taken = ReservedNames(folder);
  for (std::size_t sub : folder.subfolders) taken.emplace(NameOf(folders[sub].sitePath));
  std::vector<std::size_t> clashing;
  for (std::size_t page : folder.pages) {
    const std::string natural = std::string(NameOf(tree.PathOf(page))) + ".html";
    if (taken.insert(natural).second) {
      (*pages)[page].path = natural;
    } else {
      clashing.push_back(page);
    }
  }
  for (std::size_t page : clashing) {
    std::string name(NameOf(tree.PathOf(page)));
    do name += '_';
    while (!taken.insert(name + ".html").second);
    (*pages)[page].path = name + ".html";
  }
  if (folder.sitePath.empty()) return;
  for (std::size_t page : folder.pages) (*pages)[page].path.insert(0, folder.sitePath + "/");
}

void SortByName(std::vector<std::size_t>* indexes,
                const std::function<std::string_view(std::size_t)>& nameOf) {
  std::sort(indexes->begin(), indexes->end(),
            [&](std::size_t a, std::size_t b) { return nameOf(a) < nameOf(b); });
}

}  // namespace

SitePlan PlanSite(SourceSet tree) {
  SitePlan plan;
  plan.tree = std::move(tree);
  plan.pages.resize(plan.tree.sources.size());
  plan.folders.push_back({"", "", 0, {}, {}});
  std::map<std::string, std::size_t, std::less<>> folderByPath = {{"", 0}};
  for (std::size_t p = 0; p < plan.pages.size(); ++p) {
    SitePage& page = plan.pages[p];
    page.folder = AddFolder(FolderOf(plan.tree.PathOf(p)), &plan.folders, &folderByPath);
    plan.folders[page.folder].pages.push_back(p);
  }
  // Parents come before their sub-folders, so each folder is placed before its pages are named.
  for (SiteFolder& folder : plan.folders) {
    SortByName(&folder.subfolders, [&](std::size_t f) { return NameOf(plan.folders[f].path); });
    SortByName(&folder.pages, [&](std::size_t p) { return NameOf(plan.tree.PathOf(p)); });
    PlaceSubfolders(folder, &plan.folders);
    NamePages(folder, plan.folders, plan.tree, &plan.pages);
  }
  return plan;
}

std::string ChooseNamesFolder(const SitePlan& plan, std::string base) {
  std::string name = std::move(base);
  const auto taken = [&plan](std::string_view folder) {
    for (std::size_t sub : plan.folders[0].subfolders) {
      if (plan.folders[sub].sitePath == folder) return true;
    }
    return false;
  };
  while (taken(name)) name += '_';
  return name;
}

}  // namespace lexpaint
