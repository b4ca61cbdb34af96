/*
 * Produces and reads the trigram data of the full-text index. A TrigramCollector marks each text's
 * trigrams in a bitset, plus a summary bit for each nonzero word. Take then reads the trigrams out
 * sorted and zeroes what it visits, so one collector serves doc after doc. AppendTrigramList packs
 * a sorted list as gaps, and TrigramCursor reads it back in the same order. AppendPostings and
 * ReadPostings write and read doc numbers in five-bit digits.
 */
#include "site/trigrams.h"

namespace lexpaint {

// 2^24 / 64 = 262144 words of bits, plus 4096 summary words; the () zeroes both.
TrigramCollector::TrigramCollector()
    : bits_(new std::uint64_t[kTrigramCount / 64]()),
      summary_(new std::uint64_t[kTrigramCount / 64 / 64]()) {}

void TrigramCollector::Add(std::string_view text) {
  if (text.size() < 3) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t end = text.size() - 2;
  std::uint32_t window = (std::uint32_t{LowerAscii(p[0])} << 8) | LowerAscii(p[1]);
  for (std::size_t k = 0; k < end; ++k) {
    // The mask drops the oldest byte: for "abc", window first holds 'a' << 8 | 'b', then all three
    // bytes. A window holding a feed is still shifted along; it is only left unmarked.
    window = ((window << 8) | LowerAscii(p[k + 2])) & (kTrigramCount - 1);
    if (p[k] == '\n' || p[k + 1] == '\n' || p[k + 2] == '\n') continue;
    const std::uint32_t word = window >> 6;
    bits_[word] |= std::uint64_t{1} << (window & 63);
    summary_[word >> 6] |= std::uint64_t{1} << (word & 63);
  }
}

void TrigramCollector::Take(std::vector<std::uint32_t>& sorted) {
  for (std::uint32_t s = 0; s < kTrigramCount / 64 / 64; ++s) {
    // Only words whose summary bit is set are visited. words &= words - 1 clears the lowest set
    // bit, the one ctz just found.
    for (std::uint64_t words = summary_[s]; words != 0; words &= words - 1) {
      const std::uint32_t word = s * 64 + static_cast<std::uint32_t>(__builtin_ctzll(words));
      for (std::uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1) {
        sorted.push_back(word * 64 + static_cast<std::uint32_t>(__builtin_ctzll(bits)));
      }
      bits_[word] = 0;
    }
    summary_[s] = 0;
  }
}

void AppendTrigramList(std::string& out, const std::vector<std::uint32_t>& sorted) {
  std::uint32_t last = 0;
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    // Gaps are stored less one: {5, 6, 300} gives 5, 0 and 293. Since 293 = 2 * 128 + 37, it is
    // written as 0xA5, then 0x02.
    std::uint32_t gap = k == 0 ? sorted[k] : sorted[k] - last - 1;
    last = sorted[k];
    while (gap >= 0x80) {
      out += static_cast<char>(0x80 | (gap & 0x7F));
      gap >>= 7;
    }
    out += static_cast<char>(gap);
  }
}

void TrigramCursor::Step() {
  if (at_ >= packed_.size()) {
    done_ = true;
    return;
  }
  std::uint32_t gap = 0;
  for (int shift = 0; at_ < packed_.size(); shift += 7) {
    const auto byte = static_cast<unsigned char>(packed_[at_++]);
    gap |= std::uint32_t{byte & 0x7Fu} << shift;
    if (byte < 0x80) break;
  }
  // Adding one undoes the minus one that AppendTrigramList stored. The constructor calls Step, so
  // an empty list is done at once.
  trigram_ = started_ ? trigram_ + gap + 1 : gap;
  started_ = true;
}

void AppendPostings(std::string& out, const std::uint32_t* numbers, std::size_t count) {
  char digits[8];
  for (std::size_t k = 0; k < count; ++k) {
    std::uint32_t value = k == 0 ? numbers[0] : numbers[k] - numbers[k - 1] - 1;
    std::size_t n = 0;
    digits[n++] = kPostingDigits[value & 31];
    // Digits are gathered low first and written high first. For example, 100 = 3 * 32 + 4 becomes
    // digit values 35, then 4, and the last digit, being below 32, ends the number.
    for (value >>= 5; value != 0; value >>= 5) digits[n++] = kPostingDigits[32 | (value & 31)];
    while (n > 0) out += digits[--n];
  }
}

std::vector<std::uint32_t> ReadPostings(std::string_view text) {
  std::vector<std::uint32_t> numbers;
  std::uint32_t value = 0;
  for (const char c : text) {
    const std::size_t digit = kPostingDigits.find(c);
    if (digit == std::string_view::npos) return {};
    // Each digit adds five bits; a digit below 32 closes the number, which is then turned from a
    // gap back into a doc number.
    value = (value << 5) | (digit & 31);
    if (digit < 32) {
      numbers.push_back(numbers.empty() ? value : numbers.back() + value + 1);
      value = 0;
    }
  }
  return numbers;
}

std::string TrigramHex(std::uint32_t trigram) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(6, '0');
  // Six digits cover the 24 bits from the low end, so 0x0a1b2c gives "0a1b2c".
  for (int k = 5; k >= 0; --k, trigram >>= 4) hex[k] = kHex[trigram & 15];
  return hex;
}

}  // namespace lexpaint
