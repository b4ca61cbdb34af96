/*
 * Turns Markdown into HTML by running md4c's parser with GitHub's dialect and raw HTML turned off,
 * and appending tags from its callbacks to one string. HtmlWriter receives the block, span and
 * text callbacks in document order and escapes every run of text. Links are where it makes
 * choices: it decodes the destination's entities, then writes an <a> only for http, https, mailto
 * or a relative path, which the caller's RelativeLinkHref turns into an href. Each link that opens
 * records whether its tag was written, so the matching close knows whether to write "</a>". If
 * md4c reports failure, the whole input is shown escaped in a <pre>.
 */
#include "site/markdown_html.h"

#include <md4c.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/markup_text.h"

namespace lexpaint {
namespace {

void AppendUtf8(std::string& out, std::uint32_t c) {
  // Encodes one code point as UTF-8 in one to four bytes. Zero, surrogates and values past
  // U+10FFFF become U+FFFD; for example, U+00E9 gives the bytes 0xC3 0xA9.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters of an entity as md4c reports it ("&#106;", "&#x6A;", "&amp;"), or nothing for a
// named entity outside the few a link needs, so that no spelling of a scheme passes unread.
std::optional<std::string> DecodeEntity(std::string_view entity) {
  std::string out;
  if (entity.size() > 3 && entity[1] == '#') {
    const bool hex = entity[2] == 'x' || entity[2] == 'X';
    // The digits lie between "&#" or "&#x" and the closing ';': "&#x6A;" parses "6A" as hex, and
    // "&#106;" parses "106". Values that are too large are clamped to 0x110000, so they become
    // U+FFFD instead of wrapping in the cast.
    const std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
    AppendUtf8(out, static_cast<std::uint32_t>(std::min(
                        std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10), 0x110000ul)));
    return out;
  }
  // Only these named entities are decoded; any other name makes the caller treat the text as one
  // it cannot decode.
  constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"&amp;", "&"},   {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},
      {"&apos;", "'"},  {"&colon;", ":"},  {"&sol;", "/"},    {"&num;", "#"},
      {"&quest;", "?"}, {"&equals;", "="}, {"&period;", "."}, {"&percnt;", "%"}};
  for (const auto& [name, text] : kNamed) {
    if (entity == name) return std::string(text);
  }
  return std::nullopt;
}

// The text of an attribute with its entities decoded, or nothing if one cannot be.
std::optional<std::string> AttributeText(const MD_ATTRIBUTE& attribute) {
  std::string out;
  // md4c splits an attribute into runs, and substr_offsets ends with an entry equal to the
  // attribute's size, which stops the loop.
  for (std::size_t k = 0; attribute.substr_offsets[k] < attribute.size; ++k) {
    const std::string_view part(attribute.text + attribute.substr_offsets[k],
                                attribute.substr_offsets[k + 1] - attribute.substr_offsets[k]);
    switch (attribute.substr_types[k]) {
      case MD_TEXT_NULLCHAR:
        AppendUtf8(out, 0xFFFD);
        break;
      case MD_TEXT_ENTITY: {
        const std::optional<std::string> text = DecodeEntity(part);
        // One undecodable entity makes the whole destination unreadable, so the link's text stays
        // plain.
        if (!text) return std::nullopt;
        out += *text;
        break;
      }
      default:
        out += part;
    }
  }
  return out;
}

// "&name;" of letters and digits alone.
bool IsNamedEntity(std::string_view text) {
  // For example, "&copy;" qualifies, but "&a-b;" and "&;" do not.
  if (text.size() < 3 || text.front() != '&' || text.back() != ';') return false;
  return std::all_of(text.begin() + 1, text.end() - 1, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

enum class LinkKind { kNone, kExternal, kRelative };

// What a link's destination is, once its entities are decoded: one of the schemes a page may
// follow, a relative path, or anything else, which includes every other scheme, however cased
// or broken up by control characters, and a path from the root of the server.
LinkKind KindOfLink(std::string_view url) {
  if (url.empty()) return LinkKind::kNone;
  // Any whitespace, control character, DEL or backslash rejects the link, so nothing can split or
  // hide a scheme.
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\') return LinkKind::kNone;
  }
  const std::size_t end = url.find_first_of(":/?#");
  if (end != std::string_view::npos && url[end] == ':') {
    std::string scheme(url.substr(0, end));
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return scheme == "http" || scheme == "https" || scheme == "mailto" ? LinkKind::kExternal
                                                                       : LinkKind::kNone;
  }
  // Paths from the server's root, and destinations that are only a fragment or a query, are not
  // followed.
  if (url[0] == '/' || url[0] == '#' || url[0] == '?') return LinkKind::kNone;
  return LinkKind::kRelative;
}

// Writes HTML as md4c's parser calls it back.
class HtmlWriter {
 public:
  explicit HtmlWriter(const RelativeLinkHref& relative) : relative_(relative) {}

  std::string& out() { return out_; }

  void EnterBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_DOC:
        break;
      case MD_BLOCK_QUOTE:
        out_ += "<blockquote>\n";
        break;
      case MD_BLOCK_UL:
        out_ += "<ul>\n";
        break;
      case MD_BLOCK_OL: {
        const unsigned start = static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start;
        // A list that starts at a number other than 1 keeps it: a start of 3 gives <ol start="3">.
        out_ += start == 1 ? "<ol>\n" : "<ol start=\"" + std::to_string(start) + "\">\n";
        break;
      }
      case MD_BLOCK_LI: {
        const auto* item = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
        out_ += "<li>";
        // A task item starts with an empty or a checked box character, depending on its mark.
        if (item->is_task) out_ += item->task_mark == ' ' ? "\u2610 " : "\u2611 ";
        break;
      }
      case MD_BLOCK_HR:
        out_ += "<hr>\n";
        break;
      case MD_BLOCK_H:
        out_ += "<h" + HeadingLevel(detail) + ">";
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML:
        // Code blocks and raw HTML blocks are written alike, and their text is escaped by Text.
        out_ += "<pre><code>";
        break;
      case MD_BLOCK_P:
        out_ += "<p>";
        break;
      case MD_BLOCK_TABLE:
        out_ += "<table>\n";
        break;
      case MD_BLOCK_THEAD:
        out_ += "<thead>\n";
        break;
      case MD_BLOCK_TBODY:
        out_ += "<tbody>\n";
        break;
      case MD_BLOCK_TR:
        out_ += "<tr>";
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        out_ += type == MD_BLOCK_TH ? "<th" : "<td";
        out_ += Alignment(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align);
        out_ += ">";
        break;
    }
  }

  void LeaveBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_DOC:
        break;
      case MD_BLOCK_QUOTE:
        out_ += "</blockquote>\n";
        break;
      case MD_BLOCK_UL:
        out_ += "</ul>\n";
        break;
      case MD_BLOCK_OL:
        out_ += "</ol>\n";
        break;
      case MD_BLOCK_LI:
        out_ += "</li>\n";
        break;
      case MD_BLOCK_HR:
        break;
      case MD_BLOCK_H:
        out_ += "</h" + HeadingLevel(detail) + ">\n";
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML:
        out_ += "</code></pre>\n";
        break;
      case MD_BLOCK_P:
        out_ += "</p>\n";
        break;
      case MD_BLOCK_TABLE:
        out_ += "</table>\n";
        break;
      case MD_BLOCK_THEAD:
        out_ += "</thead>\n";
        break;
      case MD_BLOCK_TBODY:
        out_ += "</tbody>\n";
        break;
      case MD_BLOCK_TR:
        out_ += "</tr>\n";
        break;
      case MD_BLOCK_TH:
        out_ += "</th>";
        break;
      case MD_BLOCK_TD:
        out_ += "</td>";
        break;
    }
  }

  void EnterSpan(MD_SPANTYPE type, void* detail) {
    switch (type) {
      case MD_SPAN_EM:
        out_ += "<em>";
        break;
      case MD_SPAN_STRONG:
        out_ += "<strong>";
        break;
      case MD_SPAN_CODE:
        out_ += "<code>";
        break;
      case MD_SPAN_DEL:
        out_ += "<del>";
        break;
      case MD_SPAN_U:
        out_ += "<u>";
        break;
      case MD_SPAN_A:
        EnterLink(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
        break;
      default:  // an image shows its text; math and wiki links are off
        break;
    }
  }

  void LeaveSpan(MD_SPANTYPE type) {
    switch (type) {
      case MD_SPAN_EM:
        out_ += "</em>";
        break;
      case MD_SPAN_STRONG:
        out_ += "</strong>";
        break;
      case MD_SPAN_CODE:
        out_ += "</code>";
        break;
      case MD_SPAN_DEL:
        out_ += "</del>";
        break;
      case MD_SPAN_U:
        out_ += "</u>";
        break;
      case MD_SPAN_A:
        // "</a>" is written only when EnterLink wrote the opening tag; the flag is popped either
        // way, keeping links_ paired with the open spans.
        if (links_.back()) out_ += "</a>";
        links_.pop_back();
        break;
      default:
        break;
    }
  }

  void Text(MD_TEXTTYPE type, std::string_view text) {
    switch (type) {
      case MD_TEXT_NULLCHAR:
        AppendUtf8(out_, 0xFFFD);
        break;
      case MD_TEXT_BR:
        out_ += "<br>\n";
        break;
      case MD_TEXT_SOFTBR:
        out_ += "\n";
        break;
      case MD_TEXT_ENTITY: {
        // A character reference holds no markup, so a named one the page knows is kept as it is.
        const std::optional<std::string> decoded = DecodeEntity(text);
        // A decoded character is escaped again, so a decoded '<' cannot open markup. A named
        // entity this file does not decode is passed on as it is, and anything else is escaped so
        // that its '&' shows.
        if (decoded) {
          AppendEscapedHtml(out_, *decoded);
        } else if (IsNamedEntity(text)) {
          out_ += text;
        } else {
          AppendEscapedHtml(out_, text);
        }
        break;
      }
      default:  // text, code and raw HTML alike
        AppendEscapedHtml(out_, text);
    }
  }

 private:
  static std::string HeadingLevel(void* detail) {
    // Each heading is written one level below md4c's and capped at 6, so "# Title" becomes <h2>
    // and a level-6 heading stays <h6>.
    return std::to_string(std::min(6u, static_cast<MD_BLOCK_H_DETAIL*>(detail)->level + 1));
  }

  static const char* Alignment(MD_ALIGN align) {
    switch (align) {
      case MD_ALIGN_LEFT:
        return " style=\"text-align: left\"";
      case MD_ALIGN_CENTER:
        return " style=\"text-align: center\"";
      case MD_ALIGN_RIGHT:
        return " style=\"text-align: right\"";
      default:
        return "";
    }
  }

  // Opens a link where its destination may be followed; otherwise its text stays plain.
  void EnterLink(const MD_ATTRIBUTE& destination) {
    const std::optional<std::string> url = AttributeText(destination);
    std::string href;
    if (url) {
      switch (KindOfLink(*url)) {
        case LinkKind::kExternal:
          href = *url;
          break;
        case LinkKind::kRelative:
          href = relative_(*url);
          break;
        case LinkKind::kNone:
          break;
      }
    }
    links_.push_back(!href.empty());
    if (href.empty()) return;
    out_ += "<a href=\"";
    AppendEscapedHtml(out_, href);
    out_ += "\">";
  }

  const RelativeLinkHref& relative_;
  std::string out_;
  std::vector<bool> links_;  // for each link open, whether it was written as one
};

// This recovers the writer from md4c's user-data pointer, which MarkdownToHtml passes as &writer.
HtmlWriter& Writer(void* data) { return *static_cast<HtmlWriter*>(data); }

}  // namespace

std::string MarkdownToHtml(std::string_view markdown, const RelativeLinkHref& relative) {
  HtmlWriter writer(relative);
  MD_PARSER parser{};
  parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
  // Each callback returns 0 so that md4c keeps parsing.
  parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* data) {
    Writer(data).EnterBlock(type, detail);
    return 0;
  };
  parser.leave_block = [](MD_BLOCKTYPE type, void* detail, void* data) {
    Writer(data).LeaveBlock(type, detail);
    return 0;
  };
  parser.enter_span = [](MD_SPANTYPE type, void* detail, void* data) {
    Writer(data).EnterSpan(type, detail);
    return 0;
  };
  parser.leave_span = [](MD_SPANTYPE type, void*, void* data) {
    Writer(data).LeaveSpan(type);
    return 0;
  };
  parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* data) {
    Writer(data).Text(type, std::string_view(text, size));
    return 0;
  };
  // A nonzero result means md4c stopped; the partial output is dropped, and the source is shown
  // escaped instead.
  if (md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &writer) != 0) {
    return "<pre>" + EscapeHtml(markdown) + "</pre>\n";
  }
  return std::move(writer.out());
}

}  // namespace lexpaint
