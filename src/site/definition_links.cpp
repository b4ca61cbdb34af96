/*
 * Decides where links to definitions lead in a site, and remembers which list pages and sections
 * those links used. The constructor walks the names in index order and groups the ones with a list
 * into list pages. Href and ListHref then build links, possibly from several threads: they mark
 * names in listUsed_ with atomics and record sections in sections_ under a mutex. LinkedListPages,
 * called once every page is written, reads those marks and sections to give the list pages and
 * entries that must be written.
 */
#include "site/definition_links.h"

#include "base/markup_text.h"
#include "site/page_frame.h"

namespace lexpaint {
namespace {

// A list page is closed once it holds this many names, or this many definitions.
constexpr std::size_t kNamesPerListPage = 32;
constexpr std::size_t kDefinitionsPerListPage = 200;

}  // namespace

DefinitionLinks::DefinitionLinks(const DefinitionIndex& index, const SitePlan& plan,
                                 std::string namesFolder)
    : index_(index),
      plan_(plan),
      namesFolder_(std::move(namesFolder)),
      listPageOf_(index.nameCount(), 0),
      listUsed_(new std::atomic<bool>[index.nameCount()]()) {
  PlanListPages();
}

void DefinitionLinks::PlanListPages() {
  // listedDefinitions starts at the limit so that the first name with a list opens the first page;
  // listPages_.back() is only read after that.
  std::size_t listedNames = 0, listedDefinitions = kDefinitionsPerListPage;
  for (std::uint32_t n = 0; n < index_.nameCount(); ++n) {
    if (!index_.HasList(n)) continue;
    // A page closes after exactly kNamesPerListPage names, or once its definitions reach
    // kDefinitionsPerListPage, so one name may overshoot the limit. For example, names with 150
    // and 60 definitions share a page (210), and the next name opens a new one.
    if (listedNames == kNamesPerListPage || listedDefinitions >= kDefinitionsPerListPage) {
      // The href is set in a second step because ListPagePath reads the new page through
      // listPages_ by its index.
      listPages_.push_back({n, n, ""});
      listPages_.back().href = EncodeHref(ListPagePath(listPages_.size() - 1));
      listedNames = listedDefinitions = 0;
    }
    listPageOf_[n] = static_cast<std::uint32_t>(listPages_.size() - 1);
    listPages_.back().end = n + 1;
    ++listedNames;
    listedDefinitions += index_.NameAt(n).count;
  }
}

// A list page is named after its first name.
std::string DefinitionLinks::ListPagePath(std::uint32_t listPage) const {
  // For example, a page whose first name is "size", in the folder "names", is "names/size.html".
  return namesFolder_ + "/" + std::string(index_.NameAt(listPages_[listPage].first).name) + ".html";
}

// The list pages' folder is none that holds pages, so a list page is reached through the root.
std::string DefinitionLinks::Href(std::size_t page, std::string_view toRoot,
                                  std::uint32_t name) const {
  const DefinitionIndex::NameList targets = index_.NameAt(name);
  // A name with more than one definition leads to its section of its list page, and is marked so
  // that LinkedListPages writes it. The mark uses relaxed ordering; it is read only by
  // LinkedListPages, which must run after every page is written.
  if (targets.count > 1) {
    listUsed_[name].store(true, std::memory_order_relaxed);
    std::string href;
    href.reserve(toRoot.size() + listPages_[listPageOf_[name]].href.size() + 1 +
                 targets.name.size());
    href.append(toRoot);
    AppendListHref(href, name);
    return href;
  }
  const DefinitionIndex::Place place = index_.TargetAt(targets.first);
  std::string href = RelativeHref(plan_.pages[page].path, plan_.pages[place.source].path);
  href.append("#L");
  AppendNumber(href,
               plan_.tree.sources[place.source].facts.definitions.entries[place.definition].line);
  return href;
}

std::string DefinitionLinks::ListHref(std::string_view toRoot,
                                      const DefinitionIndex::Meaning& meaning) const {
  // A meaning that covers all of a name's definitions uses the name's own section. Any other
  // meaning gets a section under its own id, recorded once for each name and id.
  if (meaning.all) {
    listUsed_[meaning.name].store(true, std::memory_order_relaxed);
    std::string href(toRoot);
    AppendListHref(href, meaning.name);
    return href;
  }
  {
    const std::lock_guard<std::mutex> lock(sectionsMutex_);
    // SectionOrder is transparent, so this pair of a number and a string_view finds a section
    // without copying the id. The first caller's targets are the ones kept.
    const std::pair<std::uint32_t, std::string_view> key(meaning.name, meaning.section);
    if (sections_.find(key) == sections_.end()) {
      sections_.emplace(std::make_pair(meaning.name, meaning.section), meaning.targets);
    }
  }
  const std::string& list = listPages_[listPageOf_[meaning.name]].href;
  std::string href;
  href.append(toRoot).append(list).append(1, '#');
  AppendEncodedHref(href, meaning.section);
  return href;
}

void DefinitionLinks::AppendListHref(std::string& out, std::uint32_t name) const {
  out.append(listPages_[listPageOf_[name]].href).append(1, '#');
  AppendEncodedHref(out, index_.NameAt(name).name);
}

std::vector<DefinitionLinks::ListPage> DefinitionLinks::LinkedListPages() const {
  std::vector<ListPage> pages;
  for (std::uint32_t p = 0; p < listPages_.size(); ++p) {
    ListPage page{ListPagePath(p), {}};
    for (std::uint32_t n = listPages_[p].first; n < listPages_[p].end; ++n) {
      const DefinitionIndex::NameList name = index_.NameAt(n);
      if (listUsed_[n].load(std::memory_order_relaxed)) page.names.push_back(name);
      const std::pair<std::uint32_t, std::string> from(n, "");
      // (n, "") is the least key for n, so the walk visits n's sections in id order, after its
      // whole-list entry if that is linked. Pages that end up with no entries are left out.
      for (auto s = sections_.lower_bound(from); s != sections_.end() && s->first.first == n; ++s) {
        page.names.push_back({name.name, name.first, name.count, s->first.second, s->second});
      }
    }
    if (!page.names.empty()) pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace lexpaint
