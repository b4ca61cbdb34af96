#ifndef LEXPAINT_SITE_README_H_
#define LEXPAINT_SITE_README_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/site_plan.h"

namespace lexpaint {

// The README a folder's index shows below its list, as forges show it.

// How a file named `name` ranks as its folder's README, the lower the better, or nothing if it is
// none: README.md (any case, also .markdown), then README, README.txt, README.rst, then any other
// README.EXT.
std::optional<int> ReadmeRank(std::string_view name);

// For each folder of `plan`, the file of `plan.tree.files` that is its README, if it has one.
std::vector<std::optional<std::size_t>> FindReadmes(const SitePlan& plan);

// A README larger than this is not shown.
inline constexpr std::size_t kMaxReadmeSize = 1 << 20;

// The markup of the README `text`, of the file `path` shown on the index of `folder`: Markdown
// rendered and sanitised, with relative links to the site's pages and folders kept; any other kind
// of file as plain text. Empty for a file that does not look like text.
std::string ReadmeSection(const SitePlan& plan, std::size_t folder, std::string_view path,
                          std::string_view text);

// The href from the index of `folder` of the page or folder index that `url`, relative to that
// folder, names, with a fragment "#L42" or "#L42-L50" kept; "" if it names neither.
std::string ReadmeLinkHref(const SitePlan& plan, std::size_t folder, std::string_view url);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_README_H_
