#ifndef LEXPAINT_SITE_USES_PAGES_H_
#define LEXPAINT_SITE_USES_PAGES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "index/definition_index.h"

namespace lexpaint {

// The pages that list the uses of the linked names of a site: a run of names in name order each,
// at most kNamesPerPage names, so that the number of such pages grows with the number of names,
// not with the uses.
class UsesPages {
 public:
  static constexpr std::uint32_t kNamesPerPage = 128;

  // `index` must outlive the pages; `folder` is where they go, from the site's root.
  UsesPages(const DefinitionIndex& index, std::string folder);

  // Where a page whose way to the root is `toRoot` links to the uses of the name numbered `name`.
  std::string Href(std::string_view toRoot, std::uint32_t name) const;

  // A page of uses: its path from the site's root, and the names it holds, [first, end), of
  // which `first` and `last` are the first and last linked.
  struct ListPage {
    std::string path;
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t end;
  };
  std::vector<ListPage> ListPages() const;

  const std::string& folder() const { return folder_; }

 private:
  const DefinitionIndex& index_;
  std::string folder_;
  std::vector<std::uint32_t> pageOf_;      // by name, the uses page it is listed on
  std::vector<std::string> pageHrefs_;     // by uses page, its href from the site's root
  std::vector<std::uint32_t> firstNames_;  // by uses page, its first name; then the end
  std::vector<std::uint32_t> lastNames_;   // by uses page, its last name
};

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_USES_PAGES_H_
