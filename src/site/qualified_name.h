#ifndef LEXPAINT_SITE_QUALIFIED_NAME_H_
#define LEXPAINT_SITE_QUALIFIED_NAME_H_

#include <cstddef>
#include <string>

#include "read/file_facts.h"

namespace lexpaint {

// The name of the definition `entry` of a file with the scopes around it that the file defines,
// as a list row shows it: "std::vector::size" for a member of class vector in namespace std,
// "A::f" for "void A::f() {}". A scope is followed outwards through the class, namespace or enum
// of its name that the file defines last at or before the line, up to a few levels; an anonymous
// one, or a function's body, ends the chain.
std::string QualifiedName(const FileDefinitions& definitions, std::size_t entry);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_QUALIFIED_NAME_H_
