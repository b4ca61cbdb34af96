// The scripts of the full-text index's parts (docs/search-index.md gives their grammar).
#include <string>
#include <vector>

#include "base/markup_text.h"
#include "site/search_index.h"
#include "site/text_index.h"
#include "site/trigrams.h"

namespace lexpaint {

namespace {

// The bytes that a template literal cannot hold as they are: control characters but tab and line
// feed, '`', '\\' and '$' (only before '{').
struct SpecialBytes {
  // Built at compile time. '$' is always marked, and AppendTemplateText decides on it by the byte
  // that follows.
  bool special[256] = {};
  constexpr SpecialBytes() {
    for (int c = 0; c < 0x20; ++c) special[c] = c != '\t' && c != '\n';
    // 0x7F is escaped like the control characters below 0x20.
    special[0x7F] = special['`'] = special['\\'] = special['$'] = true;
  }
};
constexpr SpecialBytes kSpecial;

}  // namespace

// Copies each run of plain bytes at once, then handles the one special byte that ended the run.
void AppendTemplateText(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '`';
  std::size_t k = 0;
  while (k < text.size()) {
    std::size_t plain = k;
    while (plain < text.size() && !kSpecial.special[static_cast<unsigned char>(text[plain])]) {
      ++plain;
    }
    out.append(text, k, plain - k);
    if (plain == text.size()) break;
    const auto c = static_cast<unsigned char>(text[plain]);
    if (c == '$') {
      // Only "${" could start a substitution: "a$b" stays as it is, and "${x}" becomes "\${x}".
      if (plain + 1 < text.size() && text[plain + 1] == '{') out += '\\';
      out += '$';
    } else if (c == '`' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      // Any other special byte, such as a carriage return, becomes \x followed by two lower-case
      // hex digits, so 0x0D becomes \x0d.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    k = plain + 1;
  }
  out += '`';
}

// For example, DocPartStart(3) gives lexpaintIndex("text/d/3",[ and DocPartEnd later closes the
// array and the call.
std::string DocPartStart(std::size_t doc) {
  return "lexpaintIndex(\"" + TextIndex::DocName(doc) + "\",[";
}

// [page, first line, `text`]
void AppendDocEntry(std::string& out, std::size_t page, std::uint64_t firstLine,
                    std::string_view text, bool first) {
  // `first` leaves out the comma before the first entry of a part.
  if (!first) out += ',';
  out += '[';
  AppendNumber(out, page);
  out += ',';
  AppendNumber(out, firstLine);
  out += ',';
  AppendTemplateText(out, text);
  out += ']';
}

std::string DocPartEnd() { return "]);\n"; }

std::string PostingPartStart(const std::string& firstHex) {
  return "lexpaintIndex(\"text/t/" + firstHex + "\",{";
}

// "trigram":"postings"
void AppendPostingEntry(std::string& out, std::uint32_t trigram,
                        const std::vector<std::uint32_t>& docs, bool first) {
  if (!first) out += ',';
  out += '"';
  // The key is the trigram's six hex digits, as in the part names.
  out += TrigramHex(trigram);
  out += "\":\"";
  AppendPostings(out, docs.data(), docs.size());
  out += '"';
}

std::string PostingPartEnd() { return "});\n"; }

// {"pages":N,"docs":[first page...],"runs":[first trigram...]}
std::string TextIndexPart(std::size_t pages, const std::vector<std::uint32_t>& docFirstPages,
                          const std::vector<std::string>& runs) {
  std::string text = "lexpaintIndex(\"text/index\",{\"pages\":";
  AppendNumber(text, pages);
  text += ",\"docs\":[";
  // docs[d] is the page at which doc d starts, so a page cut into pieces appears once for each
  // piece.
  for (std::size_t d = 0; d < docFirstPages.size(); ++d) {
    if (d > 0) text += ',';
    AppendNumber(text, docFirstPages[d]);
  }
  text += "],\"runs\":[";
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (r > 0) text += ',';
    // Runs need no escaping, because TrigramHex writes only hex digits.
    text += '"' + runs[r] + '"';
  }
  return text.append("]});\n");
}

}  // namespace lexpaint
