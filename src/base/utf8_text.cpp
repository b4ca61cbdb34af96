/*
 * Checks and repairs UTF-8 text. Utf8Length validates one multi-byte sequence: the lead byte fixes
 * its length and the allowed range of the second byte, and every later byte must lie from 0x80 to
 * 0xBF. IsUtf8 and AppendCleanUtf8 walk the text, pass bytes below 0x80 through at once, and hand
 * each higher byte to Utf8Length.
 */
#include "base/utf8_text.h"

namespace lexpaint {

std::size_t Utf8Length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text counts as malformed; the size test runs first, so
  // no byte past the end is read.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    if (static_cast<unsigned char>(text[k]) < 0x80) {
      ++k;
    } else {
      const std::size_t length = Utf8Length(text.substr(k));
      if (length == 0) return false;
      k += length;
    }
  }
  return true;
}

void AppendCleanUtf8(std::string& out, std::string_view text) {
  std::size_t k = 0;
  while (k < text.size()) {
    std::size_t plain = k;
    while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 0x80) ++plain;
    out.append(text, k, plain - k);
    k = plain;
    if (k == text.size()) break;
    const std::size_t length = Utf8Length(text.substr(k));
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Only the failing lead byte is replaced, and the scan resumes at the next byte; so C0 80
      // becomes two replacement characters, because 0x80 is also no valid lead.
      ++k;
    } else {
      out.append(text, k, length);
      k += length;
    }
  }
}

}  // namespace lexpaint
