#ifndef LEXPAINT_READ_SOURCE_FILES_H_
#define LEXPAINT_READ_SOURCE_FILES_H_

#include <cstddef>
#include <string_view>

namespace lexpaint {

// Which files hold C or C++: by the extension of their names, or by how they start.

// True if `name` ends in one of the extensions of C and C++ sources and headers.
bool HasSourceExtension(std::string_view name);
// True if `name` ends in one of the extensions of the sources that are compiled, not included:
// ".c", ".cpp" and the like.
bool HasCompiledExtension(std::string_view name);

// How much of a file StartsLikeSource needs.
inline constexpr std::size_t kSourceProbeSize = 4096;

// True if `head`, the first bytes of a file, looks like C or C++: it holds no NUL, and its first
// text after white space is a comment or a preprocessor directive (#include, #if, #ifdef, #ifndef,
// #define or #pragma). Headers without an extension, such as <vector>, start so.
bool StartsLikeSource(std::string_view head);

}  // namespace lexpaint

#endif  // LEXPAINT_READ_SOURCE_FILES_H_
