#ifndef LEXPAINT_BASE_UTF8_TEXT_H_
#define LEXPAINT_BASE_UTF8_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace lexpaint {

// The length of the well-formed UTF-8 sequence of two or more bytes at the start of `text` (no
// overlong form, no surrogate, nothing past U+10FFFF), or 0 if it is none.
std::size_t Utf8Length(std::string_view text);

// True if `text` is all well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Appends `text` to `out` with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, as a browser decodes it.
void AppendCleanUtf8(std::string& out, std::string_view text);

}  // namespace lexpaint

#endif  // LEXPAINT_BASE_UTF8_TEXT_H_
