/*
 * Helpers for tests of numbered pages. CountLines counts lines the way pages number them.
 * CheckLineAnchors walks a numbered body line by line, stripping each expected anchor and
 * comparing what is left with the plain body. RemoveLinks strips links while counting them, so
 * link-free bodies can be compared.
 */
#include "line_anchors.h"

#include <algorithm>

namespace lexpaint {

std::size_t CountLines(std::string_view source) {
  const auto feeds = static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n'));
  // "a\nb" has one feed plus a trailing line, giving 2; "a\n" gives 1; "" gives 0.
  return feeds + (!source.empty() && source.back() != '\n' ? 1 : 0);
}

std::string CheckLineAnchors(std::string_view numbered, std::string_view plain, std::size_t lines) {
  std::string stripped;
  stripped.reserve(plain.size());
  std::size_t line = 0;
  // Each line must open with the anchor carrying its own 1-based number; the first line that does
  // not is reported.
  for (std::size_t start = 0; start < numbered.size();) {
    ++line;
    const std::string number = std::to_string(line);
    const std::string anchor = "<a class=\"Line\" id=\"L" + number + "\" href=\"#L" + number +
                               "\" tabindex=\"-1\" aria-label=\"line " + number + "\"></a>";
    if (numbered.compare(start, anchor.size(), anchor) != 0) {
      return "line " + number + " does not start with " + anchor + ": " +
             std::string(numbered.substr(start, 80));
    }
    const std::size_t feed = numbered.find('\n', start);
    if (feed == std::string_view::npos) return "line " + number + " has no line feed";
    // Keeps the rest of the line, line feed included, so that stripped can be compared byte for
    // byte with plain.
    stripped.append(numbered, start + anchor.size(), feed + 1 - start - anchor.size());
    start = feed + 1;
  }
  // Catches both too few and too many anchored lines for the expected count.
  if (line != lines) {
    return std::to_string(line) + " anchors for " + std::to_string(lines) + " lines";
  }
  if (stripped != plain) {
    // The first differing byte locates the fault, and up to 60 bytes of each side are shown from
    // there.
    const auto diff = std::mismatch(stripped.begin(), stripped.end(), plain.begin(), plain.end());
    const auto at = static_cast<std::size_t>(diff.first - stripped.begin());
    return "without its anchors the body differs from the plain one at byte " + std::to_string(at) +
           ": " + stripped.substr(at, 60) + " against " + std::string(plain.substr(at, 60));
  }
  return "";
}

// A count of -1 is sticky: once a fault sets it, the increment below is skipped. Line anchors
// start with class, not href, so their opening tags are kept as text.
std::string RemoveLinks(std::string_view body, int* links) {
  constexpr std::string_view kOpen = "<a href=\"";
  constexpr std::string_view kClose = "</a>";
  const auto at = [body](std::size_t i, std::string_view text) {
    return body.compare(i, text.size(), text) == 0;
  };
  std::string kept;
  int count = 0;
  bool open = false;
  for (std::size_t i = 0; i < body.size();) {
    if (at(i, kOpen)) {
      const std::size_t end = body.find("\">", i);
      // An opener inside an open link, or one with no closing ">, makes the result invalid; the
      // scan still goes on.
      if (open || end == std::string_view::npos) count = -1;
      open = true;
      i = end == std::string_view::npos ? body.size() : end + 2;
    } else if (at(i, kClose) && !(i >= 2 && at(i - 2, "\">"))) {  // not a line anchor's end
      if (!open) count = -1;
      if (count >= 0) ++count;
      open = false;
      i += kClose.size();
    } else {
      // A link that runs across a line feed is treated as invalid.
      if (open && body[i] == '\n') count = -1;
      kept += body[i++];
    }
  }
  *links = open ? -1 : count;
  return kept;
}

}  // namespace lexpaint
