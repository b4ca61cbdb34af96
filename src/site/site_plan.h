#ifndef LEXPAINT_SITE_SITE_PLAN_H_
#define LEXPAINT_SITE_SITE_PLAN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "index/source_set.h"

namespace lexpaint {

// The names a site writes in its root besides pages and folders.
inline constexpr std::string_view kIndexName = "index.html";
inline constexpr std::string_view kStylesheetName = "lexpaint.css";
inline constexpr std::string_view kScriptName = "lexpaint.js";
inline constexpr std::string_view kTagsName = "tags";
inline constexpr std::string_view kFaviconName = "favicon.svg";
// The folder of the search index that the script loads.
inline constexpr std::string_view kSearchFolderName = "search";

// A page of a site, which shows the source of the same number in SitePlan::tree.
struct SitePage {
  std::size_t folder = 0;  // index into SitePlan::folders
  std::string path;        // from the site's root, such as "src/a.cpp.html"
};

// A folder of a site; each has an index page.
struct SiteFolder {
  std::string path;        // the source folder, from the tree's root; "" for the root itself
  std::string sitePath;    // where it is in the site: `path`, but for names the site takes
  std::size_t parent = 0;  // into SitePlan::folders; the root is its own
  std::vector<std::size_t> subfolders;  // into SitePlan::folders, in name order
  std::vector<std::size_t> pages;       // into SitePlan::pages, in name order
};

struct SitePlan {
  SourceSet tree;                   // the sources that the pages show
  std::vector<SitePage> pages;      // by source
  std::vector<SiteFolder> folders;  // each after the folder that holds it; the root first
};

// Places the pages of the sources of `tree` and their folders in a site. Names each page after its
// file with ".html" added; a name that would meet a folder's index, a sub-folder, or a file the
// site writes in its root gets '_' before ".html" until it is free. A folder named like such a
// file gets '_' after its name.
SitePlan PlanSite(SourceSet tree);

// A folder name for the pages of names, `base` or it followed by '_'s, that the root of `plan`
// does not use.
std::string ChooseNamesFolder(const SitePlan& plan, std::string base = "names");

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_SITE_PLAN_H_
