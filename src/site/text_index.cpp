// The full-text index: the plan of its docs, the reading of their text and the writing of its
// postings. text_parts.cpp writes the scripts of the parts.
#include "site/text_index.h"

#include <algorithm>
#include <memory>

#include "base/markup_text.h"
#include "base/utf8_text.h"
#include "site/trigrams.h"

namespace lexpaint {
namespace {

// The size the walk listed for the page's source. The plan rests on this size, not on what a later
// read returns.
std::uint64_t SizeOf(const SitePlan& plan, std::size_t page) {
  return plan.tree.files[plan.tree.sources[page].file].size;
}

// Each thread gathers trigrams in a set of its own.
TrigramCollector& Collector() {
  // Built on the thread's first call and then kept. Its set is 2^24 bits, and Take leaves it empty
  // for the next doc.
  thread_local std::unique_ptr<TrigramCollector> collector;
  if (!collector) collector = std::make_unique<TrigramCollector>();
  return *collector;
}

// The start of the line after the first line feed at or after `at`, or the end of `text`.
std::size_t NextLineStart(std::string_view text, std::size_t at) {
  // A feed at at - 1 counts, so a position already at a line start comes back unchanged. In
  // "ab\ncd", at 3 gives 3 and at 4 gives 5, the end.
  if (at == 0 || at >= text.size()) return std::min(at, text.size());
  const std::size_t feed = text.find('\n', at - 1);
  return feed == std::string_view::npos ? text.size() : feed + 1;
}

}  // namespace

// Texts of parts, in text_parts.cpp.
std::string DocPartStart(std::size_t doc);
void AppendDocEntry(std::string& out, std::size_t page, std::uint64_t firstLine,
                    std::string_view text, bool first);
std::string DocPartEnd();
std::string PostingPartStart(const std::string& firstHex);
void AppendPostingEntry(std::string& out, std::uint32_t trigram,
                        const std::vector<std::uint32_t>& docs, bool first);
std::string PostingPartEnd();
std::string TextIndexPart(std::size_t pages, const std::vector<std::uint32_t>& docFirstPages,
                          const std::vector<std::string>& runs);

// docBytes_ is held at 1 or more, so the piece count below never divides by zero.
TextIndex::TextIndex(const SitePlan& plan, std::size_t docBytes, std::size_t postingBytes)
    : plan_(plan), docBytes_(std::max<std::size_t>(docBytes, 1)), postingBytes_(postingBytes) {
  const std::size_t pages = plan.pages.size();
  std::size_t doc = 0;
  for (std::size_t page = 0; page < pages;) {
    const std::uint64_t size = SizeOf(plan, page);
    if (size > docBytes_) {
      // Ceiling division: 40000 bytes in shares of 16384 give 3 docs, and each of them lists this
      // page as its first page.
      const std::size_t pieces = static_cast<std::size_t>((size + docBytes_ - 1) / docBytes_);
      groups_.push_back({page, page + 1, doc, pieces});
      docFirstPages_.insert(docFirstPages_.end(), pieces, static_cast<std::uint32_t>(page));
      doc += pieces;
      ++page;
      continue;
    }
    const std::size_t first = page;
    std::uint64_t total = 0;
    // The page at `first` always fits, so each group holds a page and the outer loop advances.
    // With 16384-byte docs, pages of 10000, 5000 and 3000 bytes pack the first two (15000) and
    // leave the third for the next doc.
    while (page < pages && SizeOf(plan, page) <= docBytes_ &&
           total + SizeOf(plan, page) <= docBytes_) {
      total += SizeOf(plan, page);
      ++page;
    }
    groups_.push_back({first, page, doc, 1});
    docFirstPages_.push_back(static_cast<std::uint32_t>(first));
    ++doc;
  }
  // One packed trigram list per doc. Each group writes only the slots of its own docs, and a
  // thread's collector and buffers are its own.
  docTrigrams_.resize(doc);
}

std::vector<std::string> TextIndex::Folders() { return {"text", "text/d", "text/t"}; }

std::string TextIndex::DocName(std::size_t doc) { return "text/d/" + std::to_string(doc); }

void TextIndex::WriteGroup(std::size_t g, const SourceReader& read, const PartWriter& write) {
  const Group& group = groups_[g];
  TrigramCollector& collector = Collector();
  // Kept from group to group, with their room.
  thread_local std::vector<std::uint32_t> trigrams;
  thread_local std::string source;
  thread_local std::string text;
  // The cut branch below appends the page into `text` without clearing it first.
  text.clear();
  // Take appends, so the buffer is emptied first. shrink_to_fit trims the packed list, which is
  // kept until WritePostings.
  const auto finish = [&](std::size_t doc, std::string& part) {
    trigrams.clear();
    collector.Take(trigrams);
    AppendTrigramList(docTrigrams_[doc], trigrams);
    docTrigrams_[doc].shrink_to_fit();
    write(DocName(doc), part.append(DocPartEnd()));
  };
  if (group.pieces == 1) {
    std::string part = DocPartStart(group.doc);
    for (std::size_t page = group.first; page < group.end; ++page) {
      source.clear();
      text.clear();
      // A page that cannot be read still gets its entry, with empty text.
      if (read(page, source)) AppendCleanUtf8(text, source);
      // The trigrams of all the group's pages gather into one doc. None spans two pages, because
      // each text is added alone.
      collector.Add(text);
      AppendDocEntry(part, page, 1, text, page == group.first);
    }
    finish(group.doc, part);
    return;
  }
  // One page, cut at line ends near equal shares of its text.
  source.clear();
  if (read(group.first, source)) AppendCleanUtf8(text, source);
  std::uint64_t line = 1;
  std::size_t start = 0;
  for (std::size_t piece = 0; piece < group.pieces; ++piece) {
    // Piece k ends at the first line start at or after (k + 1) * docBytes_, so 40000 bytes in
    // shares of 16384 are cut near 16384 and 32768. Every planned piece is written, so a line
    // longer than a share, or a text shorter than its listed size, leaves empty pieces.
    const std::size_t end = piece + 1 == group.pieces
                                ? text.size()
                                : std::max(start, NextLineStart(text, (piece + 1) * docBytes_));
    const std::string_view shown = std::string_view(text).substr(start, end - start);
    collector.Add(shown);
    std::string part = DocPartStart(group.doc + piece);
    AppendDocEntry(part, group.first, line, shown, true);
    finish(group.doc + piece, part);
    // Pieces begin at line starts, so adding the feeds of this piece gives the next piece's first
    // line number.
    line += static_cast<std::uint64_t>(std::count(shown.begin(), shown.end(), '\n'));
    start = end;
  }
}

// Each doc's sorted list is read one first byte at a time. Pass `high` moves every cursor past
// that doc's trigrams with that first byte and files the doc under their low 16 bits. Docs are
// filed in doc order, so each posting list comes out ascending, as AppendPostings needs.
void TextIndex::WritePostings(const PartWriter& write) {
  std::vector<TrigramCursor> cursors;
  cursors.reserve(docTrigrams_.size());
  for (const std::string& packed : docTrigrams_) cursors.emplace_back(packed);
  // One bucket for each value of a trigram's low 16 bits; the buckets are reused, emptied, on
  // every pass.
  std::vector<std::vector<std::uint32_t>> docs(1u << 16);
  std::string part;
  std::string first;
  const auto close = [&] {
    write("text/t/" + first, part.append(PostingPartEnd()));
    runs_.push_back(first);
    part.clear();
  };
  for (std::uint32_t high = 0; high < 256; ++high) {
    for (std::size_t doc = 0; doc < cursors.size(); ++doc) {
      TrigramCursor& cursor = cursors[doc];
      for (; !cursor.done() && cursor.trigram() >> 16 == high; cursor.Step()) {
        docs[cursor.trigram() & 0xFFFF].push_back(static_cast<std::uint32_t>(doc));
      }
    }
    // Trigrams go out in ascending order. A part opens on its first trigram and is named after it,
    // and it closes once it reaches postingBytes_, so it can pass that size by one entry.
    for (std::uint32_t low = 0; low < docs.size(); ++low) {
      if (docs[low].empty()) continue;
      const std::uint32_t trigram = high << 16 | low;
      const bool opening = part.empty();
      if (opening) {
        first = TrigramHex(trigram);
        part = PostingPartStart(first);
      }
      AppendPostingEntry(part, trigram, docs[low], opening);
      docs[low].clear();
      if (part.size() >= postingBytes_) close();
    }
  }
  if (!part.empty()) close();
  // The cursors view these strings, so the strings are freed only after the last pass.
  std::vector<std::string>().swap(docTrigrams_);
  // text/index is written last, once runs_ lists every posting part in order.
  write("text/index", TextIndexPart(plan_.pages.size(), docFirstPages_, runs_));
}

}  // namespace lexpaint
