#ifndef LEXPAINT_SITE_TEXT_INDEX_H_
#define LEXPAINT_SITE_TEXT_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/site_plan.h"

namespace lexpaint {

// The full-text index of a site, written beside the search index (docs/search-index.md): the text
// of every page's source in "docs", parts of about kDocBytes each, in page order, small files
// packed together and a large one cut at line ends into several; for each trigram of that text,
// the docs that hold it, in "posting" parts of about kPostingBytes each, by trigram; and
// "text/index", which lists where each doc starts and each posting part's first trigram. The page
// script loads the posting parts of a query's trigrams, then only the docs they all list.
//
// Memory stays bounded: a doc's text is written as soon as it is read, and only its trigrams,
// packed, are kept until the postings are written, a first byte of trigrams at a time.
class TextIndex {
 public:
  static constexpr std::size_t kDocBytes = 16 * 1024;
  static constexpr std::size_t kPostingBytes = 32 * 1024;

  // Writes one part: its name (its file is kSearchFolderName/NAME.js) and its whole script.
  using PartWriter = std::function<void(const std::string& name, const std::string& text)>;
  // Reads the source of a page into `text`; false if it cannot.
  using SourceReader = std::function<bool(std::size_t page, std::string& text)>;

  // Plans the docs of the pages of `plan` from the sizes the walk found.
  explicit TextIndex(const SitePlan& plan, std::size_t docBytes = kDocBytes,
                     std::size_t postingBytes = kPostingBytes);

  // The docs are written in groups, each of pages packed together or of one page cut in pieces.
  std::size_t groupCount() const { return groups_.size(); }
  // Reads the pages of a group and writes its docs. Safe to call for different groups at once.
  void WriteGroup(std::size_t group, const SourceReader& read, const PartWriter& write);
  // Once every group is written: the posting parts, then text/index.
  void WritePostings(const PartWriter& write);

  std::size_t docCount() const { return docTrigrams_.size(); }

  // The folders under kSearchFolderName that the parts lie in.
  static std::vector<std::string> Folders();
  static std::string DocName(std::size_t doc);

 private:
  // Pages [first, end), in the docs from `doc` on: one doc for pages packed together, or
  // `pieces` docs for one page cut at line ends.
  struct Group {
    std::size_t first;
    std::size_t end;
    std::size_t doc;
    std::size_t pieces;
  };

  const SitePlan& plan_;
  const std::size_t docBytes_;
  const std::size_t postingBytes_;
  std::vector<Group> groups_;
  std::vector<std::uint32_t> docFirstPages_;
  std::vector<std::string> docTrigrams_;  // each doc's trigrams, packed by AppendTrigramList
  std::vector<std::string> runs_;         // the first trigram of each posting part, in hex
};

// `text` as a JavaScript template literal, in backquotes: '`', '\\' and "${" escaped, a carriage
// return and every control character but tab and line feed as \xHH; the rest as it is, which
// must be UTF-8.
void AppendTemplateText(std::string& out, std::string_view text);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_TEXT_INDEX_H_
