#ifndef LEXPAINT_SITE_PROJECT_NAME_H_
#define LEXPAINT_SITE_PROJECT_NAME_H_

#include <string>
#include <string_view>

namespace lexpaint {

// The name of the project in the folder `path`, an absolute path without "." or ".." parts: the
// folder's own name, or its parent's where the folder is named as a version, such as "12",
// "v1.2" or "1.2.3" (so /usr/include/c++/12 is "c++"). `path` itself if it has no name.
std::string ProjectName(std::string_view path);

}  // namespace lexpaint

#endif  // LEXPAINT_SITE_PROJECT_NAME_H_
