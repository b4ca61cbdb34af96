#ifndef LEXPAINT_TESTS_DEFINITION_FACTS_H_
#define LEXPAINT_TESTS_DEFINITION_FACTS_H_

#include <map>
#include <string>
#include <vector>

#include "index/source_set.h"
#include "read/definition_finder.h"

namespace lexpaint {

// The definitions of each file of a tree, by the file's path.
using Definitions = std::map<std::string, std::vector<Definition>>;

// The sources of a tree of the files of `definitions`, in path order, each readable, 100 bytes
// long and holding those definitions, as if reading had found them; the files include nothing.
SourceSet SourcesOf(const Definitions& definitions);

}  // namespace lexpaint

#endif  // LEXPAINT_TESTS_DEFINITION_FACTS_H_
