#ifndef LEXPAINT_SITE_TRIGRAMS_H_
#define LEXPAINT_SITE_TRIGRAMS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexpaint {

// A trigram is three bytes of text, ASCII letters lowercased, as a number: the first byte in the
// high eight of its 24 bits. The full-text index lists, for each trigram, the parts of text that
// hold it (docs/search-index.md).
inline constexpr std::uint32_t kTrigramCount = 1u << 24;

inline unsigned char LowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// Gathers the trigrams of texts, each once; those that hold a line feed are left out, as a match
// never spans lines. Keeps a set of 2^24 bits and a summary of its words that are not zero, so
// that the set is read in order, and emptied, in time that grows with what it holds.
class TrigramCollector {
 public:
  TrigramCollector();
  void Add(std::string_view text);
  // Appends the trigrams gathered since the last Take to `sorted`, in order, and forgets them.
  void Take(std::vector<std::uint32_t>& sorted);

 private:
  std::unique_ptr<std::uint64_t[]> bits_;
  std::unique_ptr<std::uint64_t[]> summary_;  // a bit for each word of bits_
};

// A sorted list of trigrams, packed: each the gap from the one before as a varint of seven bits a
// byte, the low bits first.
void AppendTrigramList(std::string& out, const std::vector<std::uint32_t>& sorted);

// Reads a packed list of trigrams in order.
class TrigramCursor {
 public:
  explicit TrigramCursor(std::string_view packed) : packed_(packed) { Step(); }
  bool done() const { return done_; }
  std::uint32_t trigram() const { return trigram_; }
  void Step();

 private:
  std::string_view packed_;
  std::size_t at_ = 0;
  std::uint32_t trigram_ = 0;
  bool started_ = false;
  bool done_ = false;
};

// The alphabet of a posting list: a digit's value is its place in it.
inline constexpr std::string_view kPostingDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends a posting list, the ascending numbers `numbers`, as the grammar writes it: each the gap
// from the one before less one (the first as it is), in digits of five bits, the high bits first;
// a digit of value 32 or more is followed by more of the same number.
void AppendPostings(std::string& out, const std::uint32_t* numbers, std::size_t count);

// The numbers of a posting list that AppendPostings wrote; empty if it is malformed.
std::vector<std::uint32_t> ReadPostings(std::string_view text);

// The trigram as six small hexadecimal digits, as part names and keys hold it.
std::string TrigramHex(std::uint32_t trigram);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_TRIGRAMS_H_
