#include "site/tags_file.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/markup_text.h"

namespace lexpaint {
namespace {

// A tags file's fields end at a tab and its lines at a line feed. Looked for a byte at a time, as
// find_first_of calls memchr for every byte.
bool FitsTagsFile(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

void WriteTags(const DefinitionIndex& index, const SourceSet& tree, std::ostream& out) {
  constexpr std::size_t kChunk = 64 * 1024;
  // By source, its file's path, or "" if the tags file cannot hold it.
  std::vector<std::string_view> files(tree.sources.size());
  for (std::size_t source = 0; source < tree.sources.size(); ++source) {
    const std::string& path = tree.PathOf(source);
    if (FitsTagsFile(path)) files[source] = path;
  }
  std::string text =
      "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
      "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n";
  for (const DefinitionIndex::Tag& tag : index.tags()) {
    if (files[tag.source].empty() || !FitsTagsFile(tag.name)) continue;
    text.append(tag.name);
    text += '\t';
    text.append(files[tag.source]);
    text += '\t';
    AppendNumber(text, tag.line);
    text.append(";\"\tkind:").append(KindName(tag.kind));
    text += '\n';
    if (text.size() >= kChunk) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace lexpaint
