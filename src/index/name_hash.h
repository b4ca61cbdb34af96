#ifndef LEXPAINT_INDEX_NAME_HASH_H_
#define LEXPAINT_INDEX_NAME_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lexpaint {

// The hash of a word, by which the index finds names and scopes. Eight bytes at a time, as every
// identifier of every page is hashed.
inline std::uint32_t HashName(std::string_view word) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = word.size() * kMultiplier;
  const char* p = word.data();
  std::size_t left = word.size();
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, 8);
    hash = (hash ^ bytes) * kMultiplier;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t k = 0; k < left; ++k) {
    tail |= std::uint64_t{static_cast<unsigned char>(p[k])} << 8 * k;
  }
  hash = (hash ^ tail) * kMultiplier;
  return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace lexpaint

#endif  // LEXPAINT_INDEX_NAME_HASH_H_
