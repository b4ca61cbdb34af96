#ifndef LEXPAINT_SITE_BUILT_IN_ASSETS_H_
#define LEXPAINT_SITE_BUILT_IN_ASSETS_H_

#include <string>

#include "highlight/keyword_set.h"

namespace lexpaint {

// The stylesheet and keywords a site uses unless told otherwise.
const std::string& BuiltInStylesheet();
// The script every page of a site shares, written as lexpaint.js.
const std::string& BuiltInScript();
// That script, for a site whose search index holds names (and files) if `names`, and text if
// `text`: with neither, its pages have no search box.
std::string SiteScript(bool names, bool text);
KeywordSet BuiltInKeywords();
// The icon every page of a site links to, written as favicon.svg.
const std::string& BuiltInFavicon();

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_BUILT_IN_ASSETS_H_
