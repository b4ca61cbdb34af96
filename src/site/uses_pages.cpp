/*
 * Splits the linked names of a DefinitionIndex, in name order, into pages of at most kNamesPerPage
 * names each, and names each page after its first name. Href joins a name's page with an anchor of
 * its spelling, and ListPages gives each page's range.
 */
#include "site/uses_pages.h"

#include "base/markup_text.h"

namespace lexpaint {

UsesPages::UsesPages(const DefinitionIndex& index, std::string folder)
    : index_(index), folder_(std::move(folder)) {
  pageOf_.assign(index.nameCount(), 0);
  // Starting full makes the first linked name open a page.
  std::uint32_t onPage = kNamesPerPage;
  for (std::uint32_t name = 0; name < index.nameCount(); ++name) {
    if (!index.IsLinked(name)) continue;
    if (onPage == kNamesPerPage) {
      firstNames_.push_back(name);
      pageHrefs_.push_back(
          EncodeHref(folder_ + "/" + std::string(index.NameAt(name).name) + ".html"));
      onPage = 0;
    }
    pageOf_[name] = static_cast<std::uint32_t>(firstNames_.size() - 1);
    // A page's first name adds its entry, and each later name on that page overwrites it.
    if (lastNames_.size() < firstNames_.size()) lastNames_.push_back(name);
    lastNames_.back() = name;
    ++onPage;
  }
  // This end value makes page p's range [firstNames_[p], firstNames_[p + 1]), which includes the
  // unlinked names that lie between.
  firstNames_.push_back(static_cast<std::uint32_t>(index.nameCount()));
}

std::string UsesPages::Href(std::string_view toRoot, std::uint32_t name) const {
  const std::string& page = pageHrefs_[pageOf_[name]];
  const std::string_view spelled = index_.NameAt(name).name;
  std::string href;
  href.reserve(toRoot.size() + page.size() + 1 + spelled.size());
  href.append(toRoot).append(page).append(1, '#');
  AppendEncodedHref(href, spelled);
  return href;
}

std::vector<UsesPages::ListPage> UsesPages::ListPages() const {
  std::vector<ListPage> pages;
  for (std::size_t p = 0; p + 1 < firstNames_.size(); ++p) {
    pages.push_back({folder_ + "/" + std::string(index_.NameAt(firstNames_[p]).name) + ".html",
                     firstNames_[p], lastNames_[p], firstNames_[p + 1]});
  }
  return pages;
}

}  // namespace lexpaint
