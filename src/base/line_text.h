#ifndef LEXPAINT_BASE_LINE_TEXT_H_
#define LEXPAINT_BASE_LINE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace lexpaint {

// `line`, the text of a line without its line end, as a list of definitions shows it: cut at a
// NUL, without white space at either end, and at most `width` bytes long, never inside a UTF-8
// sequence. ShownLine gives it as a part of `line`.
std::string_view ShownLine(std::string_view line, std::size_t width);
inline std::string ShownLineText(std::string_view line, std::size_t width) {
  return std::string(ShownLine(line, width));
}

// The text of the lines numbered `lines` (from 1, ascending) of `source`, each as ShownLineText
// shows it; "" for a line past the end.
std::vector<std::string> ReadLines(std::istream& source, const std::vector<std::uint64_t>& lines,
                                   std::size_t width);

}  // namespace lexpaint

#endif  // LEXPAINT_BASE_LINE_TEXT_H_
