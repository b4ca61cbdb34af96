#ifndef LEXPAINT_SITE_TAGS_FILE_H_
#define LEXPAINT_SITE_TAGS_FILE_H_

#include <ostream>

#include "index/definition_index.h"
#include "index/source_set.h"

namespace lexpaint {

// Writes the tags file of the definitions of `index`, made of the sources of `tree`: a line
// "name<TAB>file<TAB>line;\"<TAB>kind:kind" for each definition, sorted by name, then by the order
// of the walk and the line. Names and files that hold a tab or a line end are left out, as the
// format cannot hold them.
void WriteTags(const DefinitionIndex& index, const SourceSet& tree, std::ostream& out);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_TAGS_FILE_H_
