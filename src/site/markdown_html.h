#ifndef LEXPAINT_SITE_MARKDOWN_HTML_H_
#define LEXPAINT_SITE_MARKDOWN_HTML_H_

#include <functional>
#include <string>
#include <string_view>

namespace lexpaint {

// The href of a relative link of a Markdown text, a path such as "src/a.c" or "../docs#L4" as its
// author wrote it, or "" where it leads nowhere on the site; the result is written escaped.
using RelativeLinkHref = std::function<std::string(std::string_view url)>;

// `markdown`, read as GitHub's dialect by md4c, as HTML that can hold no markup of the text's own
// and runs nothing: raw HTML is shown as text; a link keeps its href only if it is http:, https:
// or mailto:, or relative and `relative` gives it one, and is plain text otherwise; an image shows
// its alternative text, so that the page loads nothing. Headings are one level lower than written
// (# is <h2>), as the text sits under the heading of a page.
std::string MarkdownToHtml(std::string_view markdown, const RelativeLinkHref& relative);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_MARKDOWN_HTML_H_
