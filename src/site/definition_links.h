#ifndef LEXPAINT_SITE_DEFINITION_LINKS_H_
#define LEXPAINT_SITE_DEFINITION_LINKS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "index/definition_index.h"
#include "site/site_plan.h"

namespace lexpaint {

// Where links to the definitions of names lead in a site: to the line of a name's one definition,
// or to its section of a list page. The names defined in several places are listed on pages of a
// run of such names each, in name order, so that a site holds few such files however many names it
// has. It records the lists and sections that links lead to, so that only those are written. Safe
// to call from several threads.
class DefinitionLinks {
 public:
  // `index` and `plan` must outlive the links; `namesFolder` is where the list pages go, from the
  // site's root.
  DefinitionLinks(const DefinitionIndex& index, const SitePlan& plan, std::string namesFolder);

  // Where the linked name numbered `name` links to from the page `page`, whose href to the site's
  // root is `toRoot` ("../" for each folder it is in): to the line of its one definition, or to
  // its section of the page listing its definitions.
  std::string Href(std::size_t page, std::string_view toRoot, std::uint32_t name) const;
  // Where a meaning that leads to several definitions links to from a page whose href to the
  // site's root is `toRoot`: to the section of a list page that lists them.
  std::string ListHref(std::string_view toRoot, const DefinitionIndex::Meaning& meaning) const;

  // Whether a link leads to the list of the definitions of the name numbered `name`, and the
  // href of its section of its list page from the site's root.
  bool ListLinked(std::uint32_t name) const {
    return listUsed_[name].load(std::memory_order_relaxed);
  }
  void AppendListHref(std::string& out, std::uint32_t name) const;

  // A list page: its path from the site's root, and the names and sections that links lead to.
  struct ListPage {
    std::string path;
    std::vector<DefinitionIndex::NameList> names;
  };
  // The list pages that some link leads to, each with the names some link leads to. Call once
  // every page is written.
  std::vector<ListPage> LinkedListPages() const;

  const DefinitionIndex& index() const { return index_; }
  // The folder of the list pages, from the site's root.
  const std::string& namesFolder() const { return namesFolder_; }

 private:
  // A list page holds the names with a list among the index's names [first, end).
  struct ListRange {
    std::uint32_t first;
    std::uint32_t end;
    std::string href;  // the page's path from the site's root, as an href
  };
  void PlanListPages();
  std::string ListPagePath(std::uint32_t listPage) const;

  const DefinitionIndex& index_;
  const SitePlan& plan_;
  std::string namesFolder_;
  std::vector<ListRange> listPages_;
  std::vector<std::uint32_t> listPageOf_;          // by name, for a name with a list
  std::unique_ptr<std::atomic<bool>[]> listUsed_;  // by name: a link leads to its list
  // The sections of the list pages that list some of a name's definitions, by the name's number
  // and the section's id, as links ask for them.
  // By name, then id; a section already listed is found without copying its id.
  struct SectionOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.first != b.first) return a.first < b.first;
      return std::string_view(a.second) < std::string_view(b.second);
    }
  };
  mutable std::mutex sectionsMutex_;
  mutable std::map<std::pair<std::uint32_t, std::string>, std::vector<std::uint32_t>, SectionOrder>
      sections_;
};

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_DEFINITION_LINKS_H_
