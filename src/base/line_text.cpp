#include "base/line_text.h"

#include "highlight/line_reader.h"

namespace lexpaint {

std::string_view ShownLine(std::string_view line, std::size_t width) {
  line = line.substr(0, line.find('\0'));
  const std::size_t first = line.find_first_not_of(" \t\r\f\v");
  if (first == std::string_view::npos) return line.substr(line.size());
  line = line.substr(first);
  line = line.substr(0, line.find_last_not_of(" \t\r\f\v") + 1);
  if (line.size() <= width) return line;
  // A cut inside a UTF-8 sequence would leave half a character: it moves back to its start, at
  // most three bytes back. Bytes that are no UTF-8 are cut where asked.
  const auto continues = [&line](std::size_t k) {
    return (static_cast<unsigned char>(line[k]) & 0xC0) == 0x80;
  };
  std::size_t cut = width;
  for (int back = 0; back < 3 && cut > 0 && continues(cut); ++back) --cut;
  if (continues(cut)) cut = width;
  return line.substr(0, cut);
}

std::vector<std::string> ReadLines(std::istream& source, const std::vector<std::uint64_t>& lines,
                                   std::size_t width) {
  std::vector<std::string> texts(lines.size());
  LineReader reader(source);
  std::string_view run;
  std::uint64_t number = 0;
  std::size_t wanted = 0;
  while (wanted < lines.size() && reader.NextLines(&run)) {
    for (const char* p = run.data(); p < run.data() + run.size() && wanted < lines.size();) {
      const LineEnd end = FindLineEnd(p);
      const char* const feed = end.feed;
      if (lines[wanted] == ++number) {
        const std::string text =
            ShownLineText(std::string_view(p, static_cast<std::size_t>(end.text - p)), width);
        for (; wanted < lines.size() && lines[wanted] == number; ++wanted) texts[wanted] = text;
      }
      p = feed + 1;
    }
  }
  return texts;
}

}  // namespace lexpaint
