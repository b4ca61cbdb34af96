#include "site/site_builder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>

#include "base/atomic_file.h"
#include "base/folders.h"
#include "base/line_text.h"
#include "base/source_tree.h"
#include "base/worker_pool.h"
#include "highlight/highlighter.h"
#include "index/definition_index.h"
#include "index/source_set.h"
#include "index/use_index.h"
#include "read/file_facts.h"
#include "read/source_files.h"
#include "site/built_in_assets.h"
#include "site/definition_links.h"
#include "site/editor_config.h"
#include "site/page_frame.h"
#include "site/page_links.h"
#include "site/project_name.h"
#include "site/qualified_name.h"
#include "site/readme.h"
#include "site/search_index.h"
#include "site/site_plan.h"
#include "site/tags_file.h"
#include "site/text_index.h"
#include "site/uses_pages.h"

namespace lexpaint {
namespace {

namespace fs = std::filesystem;

// How much of a definition's line the page of its name shows.
constexpr std::size_t kListedTextWidth = 160;

// A page written a part at a time is let go of once a part is this large.
constexpr std::size_t kSpillSize = 64 * 1024;

std::string SiteName(const std::string& source) {
  std::error_code error;
  const fs::path canonical = fs::canonical(source, error);
  if (error) return source;
  return ProjectName(canonical.string());
}

// The width of a tab where neither --tab-size nor the tree's .editorconfig gives one.
constexpr unsigned kDefaultTabSize = 8;

// The tab widths of the .editorconfig at the top of the tree `source`, if it has one.
EditorTabWidths ReadEditorTabs(const std::string& source) {
  std::ifstream file(JoinPath(source, ".editorconfig"));
  return EditorTabWidths::Read(file);
}

// One run of BuildSite: the plan and what has gone wrong so far.
class SiteRun {
 public:
  SiteRun(const SiteOptions& options, SiteObserver& observer)
      : options_(options),
        observer_(observer),
        siteName_(SiteName(options.source)),
        siteTitle_(options.title.empty() ? siteName_ + " \u2014 source" : options.title),
        siteHeading_(options.title.empty() ? siteName_ : options.title),
        editorTabs_(ReadEditorTabs(options.source)) {}

  bool Build() {
    if (!CheckFolders()) return false;
    TreeListing listing = WalkTree(options_.source, options_.target);
    for (const std::string& folder : listing.unreadableFolders) {
      Report(SiteProblem::kSourceFolderUnreadable, JoinPath(options_.source, folder));
    }
    plan_ = PlanSite(GatherSources(
        std::move(listing.files), options_.includeFolders,
        [this](const TreeFile& file) { return Read(file); },
        [this](const TreeFile& file) { return Probe(file); },
        [this](std::size_t count, const std::function<void(std::size_t)>& job) {
          ParallelFor(count, options_.threads, job);
        }));
    std::uint64_t bytes = 0;
    for (const SourceFile& source : plan_.tree.sources) bytes += plan_.tree.files[source.file].size;
    Notify([&] { observer_.Planned(plan_.pages.size(), bytes); });
    if (options_.definitions) {
      index_.emplace(plan_.tree, options_.threads);
      links_.emplace(*index_, plan_, ChooseNamesFolder(plan_));
      listedTexts_.emplace(index_->targetCount(), plan_.pages.size());
      if (options_.uses) {
        uses_.emplace(*index_, plan_.pages.size());
        usesPages_.emplace(*index_, ChooseNamesFolder(plan_, "uses"));
      }
    }

    MakeFolders();
    if (options_.search && options_.textSearch) {
      text_.emplace(plan_);
      for (const std::string& folder : TextIndex::Folders()) {
        MakeFolder(JoinPath(std::string(kSearchFolderName), folder));
      }
    }
    const std::size_t textGroups = text_ ? text_->groupCount() : 0;
    // Each thread stores to elements of its own, so they are bytes rather than bits.
    std::vector<char> written(plan_.pages.size());
    // The tags file and the search index need only the definitions, so this thread makes them
    // while the others start on the pages.
    // The text of the full-text index is read and written in groups of pages, after the pages.
    ParallelFor(
        plan_.pages.size() + textGroups, options_.threads,
        [&](std::size_t page) {
          if (page >= plan_.pages.size()) return WriteTextGroup(page - plan_.pages.size());
          written[page] = WritePage(page);
          // A page that was not written makes no links, so no uses either.
          if (!written[page] && uses_) uses_->OfSource(page) = SourceUses();
          Notify([&] { observer_.PageDone(plan_.tree.files[plan_.tree.sources[page].file].size); });
        },
        [&] {
          if (index_) WriteTagsFile();
          if (options_.search) search_.emplace(plan_, links_ ? &*links_ : nullptr);
        });
    listed_.assign(written.begin(), written.end());
    // The pages of uses and the list pages come first, the larger first; the uses are let go before
    // the search index is made, so that the two never take memory at once. Then the search index
    // and the folders' indexes.
    const std::vector<DefinitionLinks::ListPage> lists =
        links_ ? links_->LinkedListPages() : std::vector<DefinitionLinks::ListPage>();
    if (!lists.empty()) MakeFolder(links_->namesFolder());
    std::vector<UsesPages::ListPage> usesPages;
    if (uses_) {
      uses_->Collect(plan_.tree);
      usesPages = usesPages_->ListPages();
      MakeFolder(usesPages_->folder());
    }
    // Both kinds of page lie in folders of the root that hold no pages of sources, so the hrefs
    // from either to those pages are the same.
    if (links_) listHrefs_ = PageHrefsFrom(plan_, links_->namesFolder());
    const std::vector<std::size_t> order = HeaviestFirst(usesPages, lists);
    ParallelFor(order.size(), options_.threads, [&](std::size_t k) {
      const std::size_t job = order[k];
      if (job < usesPages.size()) return WriteUsesPage(usesPages[job]);
      WriteListPage(lists[job - usesPages.size()]);
    });
    uses_.reset();
    usesPages_.reset();
    if (search_) {
      search_->AddEntries(options_.threads);
      MakeSearchFolders();
    }
    totals_ = SumFolders(plan_, listed_);
    readmes_ = FindReadmes(plan_);
    // The postings of the text first, on a thread of their own, as they are one job.
    const std::size_t postings = text_ ? 1 : 0;
    const std::size_t firstIndex = postings + (search_ ? search_->partCount() : 0);
    ParallelFor(firstIndex + plan_.folders.size(), options_.threads, [&](std::size_t job) {
      if (job < postings) return text_->WritePostings(TextPartWriter());
      if (job < firstIndex) return WriteSearchPart(job - postings);
      WriteIndex(job - firstIndex);
    });
    text_.reset();
    WriteWhole(JoinPath(options_.target, kStylesheetName), options_.stylesheet);
    WriteWhole(JoinPath(options_.target, kScriptName),
               SiteScript(options_.search, options_.search && options_.textSearch));
    WriteWhole(JoinPath(options_.target, kFaviconName), BuiltInFavicon());
    return !failed_;
  }

 private:
  bool CheckFolders() {
    if (!IsFolder(options_.source)) {
      Report(SiteProblem::kSourceFolderUnreadable, options_.source);
      return false;
    }
    if (FolderHolds(options_.target, options_.source)) {
      Report(SiteProblem::kTargetHoldsSource, options_.target);
      return false;
    }
    std::error_code error;
    fs::create_directories(options_.target, error);
    if (!IsFolder(options_.target)) {
      Report(SiteProblem::kTargetFolderUnwritable, options_.target);
      return false;
    }
    return true;
  }

  // The source file at `path` from the source folder, opened for reading.
  std::ifstream OpenSource(std::string_view path) const {
    return std::ifstream(JoinPath(options_.source, path), std::ios::binary);
  }

  FileFacts Read(const TreeFile& file) const {
    std::ifstream source = OpenSource(file.path);
    return ReadFileFacts(source, file.size, options_.definitions);
  }

  bool Probe(const TreeFile& file) const {
    std::ifstream source = OpenSource(file.path);
    char head[kSourceProbeSize];
    source.read(head, sizeof head);
    return StartsLikeSource(std::string_view(head, static_cast<std::size_t>(source.gcount())));
  }

  // The pages of uses, then the list pages, as jobs in the order of the rows they hold, the most
  // first, so that no thread is left with a large page once the others are done.
  std::vector<std::size_t> HeaviestFirst(const std::vector<UsesPages::ListPage>& usesPages,
                                         const std::vector<DefinitionLinks::ListPage>& lists) {
    std::vector<std::pair<std::uint64_t, std::size_t>> rows;
    rows.reserve(usesPages.size() + lists.size());
    for (const UsesPages::ListPage& list : usesPages) {
      std::uint64_t count = 0;
      for (std::uint32_t name = list.first; name < list.end; ++name) {
        count += uses_->CountOf(name) + index_->NameAt(name).count;
      }
      rows.emplace_back(count, rows.size());
    }
    for (const DefinitionLinks::ListPage& list : lists) {
      std::uint64_t count = 0;
      for (const DefinitionIndex::NameList& name : list.names) {
        count += name.only.empty() ? name.count : name.only.size();
      }
      rows.emplace_back(count, rows.size());
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::size_t> order;
    order.reserve(rows.size());
    for (const auto& [count, job] : rows) order.push_back(job);
    return order;
  }

  // Writes a page that lists the definitions of names defined in more than one place, each with
  // the text of its line.
  void WriteListPage(const DefinitionLinks::ListPage& list) {
    std::vector<ListedName> listed;
    for (const DefinitionIndex::NameList& name : list.names) {
      listed.push_back({name.name, name.section.empty() ? name.name : name.section, {}, 0, ""});
      std::vector<std::uint32_t> targets = index_->ListOrder(name);
      if (!name.only.empty()) {  // in the same order, those the section lists
        const auto unlisted = [&name](std::uint32_t t) {
          return std::find(name.only.begin(), name.only.end(), t) == name.only.end();
        };
        targets.erase(std::remove_if(targets.begin(), targets.end(), unlisted), targets.end());
      }
      listed.back().definitions.reserve(targets.size());
      for (const std::uint32_t target : targets) {
        const DefinitionIndex::Place place = index_->TargetAt(target);
        const FileDefinitions& facts = plan_.tree.sources[place.source].facts.definitions;
        const FileDefinitions::Entry& definition = facts.entries[place.definition];
        listed.back().definitions.push_back(
            {place.source, definition.line, KindName(definition.kind), listedTexts_->TextOf(target),
             QualifiedName(facts, place.definition)});
      }
      if (uses_) {
        const std::uint32_t number = index_->LinkedName(name.name);
        listed.back().uses = uses_->CountOf(number);
        listed.back().usesHref = usesPages_->Href("", number);
      }
    }
    WriteWhole(JoinPath(options_.target, list.path),
               NameListPage(plan_, list.path, *listHrefs_, listed, siteName_));
  }

  // Writes a page that lists the uses of a run of names, a name at a time.
  void WriteUsesPage(const UsesPages::ListPage& list) {
    const std::string path = JoinPath(options_.target, list.path);
    AtomicFile file(path);
    const auto spill = [&file](std::string& part) {
      file.stream() << part;
      part.clear();
    };
    std::string part = UsesPageStart(plan_, list.path, index_->NameAt(list.first).name,
                                     index_->NameAt(list.last).name, siteName_);
    for (std::uint32_t name = list.first; name < list.end && file.is_open(); ++name) {
      if (!index_->IsLinked(name)) continue;
      const DefinitionIndex::NameList spelled = index_->NameAt(name);
      UsedName used{spelled.name, {}, uses_->UsesOf(name)};
      for (const std::uint32_t target : index_->ListOrder(spelled)) {
        const DefinitionIndex::Place place = index_->TargetAt(target);
        const FileDefinitions& facts = plan_.tree.sources[place.source].facts.definitions;
        const FileDefinitions::Entry& definition = facts.entries[place.definition];
        used.definitions.push_back({place.source, definition.line, KindName(definition.kind), "",
                                    QualifiedName(facts, place.definition)});
      }
      AppendUsesSection(part, plan_, *listHrefs_, used, spill);
      if (part.size() >= kSpillSize) spill(part);
    }
    spill(part.append(UsesPageEnd()));
    if (!file.Commit()) Report(SiteProblem::kTargetFileUnwritable, path);
  }

  void MakeFolder(const std::string& folder) const {
    std::error_code error;
    fs::create_directories(JoinPath(options_.target, folder), error);
  }

  void WriteTagsFile() {
    const std::string path = JoinPath(options_.target, kTagsName);
    AtomicFile tags(path);
    if (tags.is_open()) WriteTags(*index_, plan_.tree, tags.stream());
    index_->ReleaseTags();
    if (!tags.Commit()) Report(SiteProblem::kTargetFileUnwritable, path);
  }

  // The search index's folder, and the folders of its parts.
  void MakeSearchFolders() const {
    std::string made;
    for (std::size_t part = 0; part < search_->partCount(); ++part) {
      const std::string name = search_->PartName(part);
      const std::string folder = name.substr(0, name.find('/') + 1);
      if (folder == made && part > 0) continue;
      MakeFolder(JoinPath(std::string(kSearchFolderName), folder));
      made = folder;
    }
  }

  void WriteSearchPart(std::size_t part) {
    WriteWhole(JoinPath(options_.target,
                        std::string(kSearchFolderName) + "/" + search_->PartName(part) + ".js"),
               search_->PartText(part));
  }

  TextIndex::PartWriter TextPartWriter() {
    return [this](const std::string& name, const std::string& text) {
      WriteWhole(JoinPath(options_.target, std::string(kSearchFolderName) + "/" + name + ".js"),
                 text);
    };
  }

  void WriteTextGroup(std::size_t group) {
    text_->WriteGroup(
        group,
        [this](std::size_t page, std::string& text) {
          std::ifstream source = OpenSource(plan_.tree.PathOf(page));
          if (!source.is_open()) return false;
          text.reserve(plan_.tree.files[plan_.tree.sources[page].file].size);
          char buffer[64 * 1024];
          while (source.read(buffer, sizeof buffer) || source.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(source.gcount()));
          }
          return !source.bad();
        },
        TextPartWriter());
  }

  // A folder that cannot be made shows in the failures of the pages it was to hold.
  void MakeFolders() const {
    for (const SiteFolder& folder : plan_.folders) {
      std::error_code error;
      fs::create_directories(JoinPath(options_.target, folder.sitePath), error);
    }
  }

  bool WritePage(std::size_t page) {
    const SitePage& shown = plan_.pages[page];
    const std::string sourcePath = JoinPath(options_.source, plan_.tree.PathOf(page));
    const std::string targetPath = JoinPath(options_.target, shown.path);
    std::ifstream source(sourcePath, std::ios::binary);
    if (!source.is_open()) return Report(SiteProblem::kSourceFileUnreadable, sourcePath);
    AtomicFile target(targetPath);
    if (!target.is_open()) return Report(SiteProblem::kTargetFileUnwritable, targetPath);
    target.stream() << PageHead(plan_, page, siteName_, TabSizeOf(plan_.tree.PathOf(page)));
    HighlightOptions highlight;
    highlight.lineNumbers = true;
    highlight.keepTabs = true;
    highlight.includeHref = [&](std::string_view name, bool angled) {
      return IncludeHref(page, name, angled);
    };
    std::optional<PageLinks> names;
    if (index_) {
      names.emplace(*links_, plan_, page, kListedTextWidth, *listedTexts_);
      if (uses_) names->ListUses(*usesPages_, uses_->OfSource(page));
      highlight.nameHref = [&names](std::string_view word, std::uint64_t line) {
        return names->Href(word, line);
      };
    }
    Highlighter highlighter(source, target.stream(), options_.keywords, std::move(highlight));
    highlighter.Run();
    if (highlighter.input_failed()) return Report(SiteProblem::kSourceFileUnreadable, sourcePath);
    if (names) {
      KeepUnseenListedTexts(*names, source);
      listedTexts_->Finish(page);
    }
    if (uses_) uses_->OfSource(page).Finish();
    target.stream() << PageFoot();
    if (!target.Commit()) return Report(SiteProblem::kTargetFileUnwritable, targetPath);
    return true;
  }

  // The width a tab of the source at `path` is shown at.
  unsigned TabSizeOf(std::string_view path) const {
    if (options_.tabSize != 0) return options_.tabSize;
    return editorTabs_.WidthOf(path).value_or(kDefaultTabSize);
  }

  // Keeps the texts of the lines that list pages show of the definitions the highlighter did not
  // ask about, reading them again from `source`.
  static void KeepUnseenListedTexts(PageLinks& names, std::ifstream& source) {
    const std::vector<std::uint64_t> lines = names.UnkeptLines();
    if (lines.empty()) return;
    source.clear();
    source.seekg(0);
    names.KeepTexts(lines, ReadLines(source, lines, kListedTextWidth));
  }

  // The highlighter asks for the include lines it meets, which the scan has seen too, in order.
  // A file that could not be read has no page to link to.
  std::string IncludeHref(std::size_t page, std::string_view name, bool angled) const {
    const SourceFile& source = plan_.tree.sources[page];
    const std::vector<IncludedName>& includes = source.facts.includes;
    for (std::size_t k = 0; k < includes.size(); ++k) {
      if (includes[k].name != name || includes[k].angled != angled) continue;
      const std::optional<std::size_t> included = source.includedSources[k];
      if (!included) return "";
      return plan_.tree.sources[*included].facts.readable
                 ? RelativeHref(plan_.pages[page].path, plan_.pages[*included].path)
                 : "";
    }
    return "";
  }

  void WriteIndex(std::size_t folder) {
    const std::string readme = Readme(folder);
    WriteWhole(
        JoinPath(options_.target, IndexPath(plan_.folders[folder])),
        IndexPage(plan_, folder, {listed_, totals_, siteName_, siteTitle_, siteHeading_, readme}));
  }

  // The markup of the README of `folder`, or "" if it has none that can be read.
  std::string Readme(std::size_t folder) const {
    if (!readmes_[folder]) return "";
    const std::string& path = plan_.tree.files[*readmes_[folder]].path;
    std::ifstream file = OpenSource(path);
    std::string text(kMaxReadmeSize, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) return "";
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ReadmeSection(plan_, folder, path, text);
  }

  void WriteWhole(const std::string& path, const std::string& content) {
    AtomicFile file(path);
    if (file.is_open()) file.stream() << content;
    if (!file.Commit()) Report(SiteProblem::kTargetFileUnwritable, path);
  }

  // Reports a problem; returns false, for the callers that end on it.
  bool Report(SiteProblem::Kind kind, std::string path) {
    failed_ = true;
    Notify([&] { observer_.Problem({kind, std::move(path)}); });
    return false;
  }

  template <class Call>
  void Notify(const Call& call) {
    const std::lock_guard<std::mutex> lock(observing_);
    call();
  }

  const SiteOptions& options_;
  SiteObserver& observer_;
  const std::string siteName_;
  const std::string siteTitle_;
  const std::string siteHeading_;
  const EditorTabWidths editorTabs_;  // of the .editorconfig at the top of the tree
  SitePlan plan_;
  std::vector<bool> listed_;          // the pages that were written, which the indexes list
  std::vector<FolderTotals> totals_;  // by folder
  std::vector<std::optional<std::size_t>> readmes_;  // by folder, into plan_.tree.files
  std::optional<DefinitionIndex> index_;
  std::optional<ListedTexts> listedTexts_;
  std::optional<DefinitionLinks> links_;
  std::optional<UseIndex> uses_;
  std::optional<UsesPages> usesPages_;
  std::optional<SearchIndex> search_;
  std::optional<TextIndex> text_;
  std::optional<PageHrefs> listHrefs_;  // the pages' hrefs from the list pages and pages of uses
  std::atomic<bool> failed_{false};
  std::mutex observing_;
};

}  // namespace

bool BuildSite(const SiteOptions& options, SiteObserver& observer) {
  return SiteRun(options, observer).Build();
}

}  // namespace lexpaint
