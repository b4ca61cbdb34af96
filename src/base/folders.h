#ifndef LEXPAINT_BASE_FOLDERS_H_
#define LEXPAINT_BASE_FOLDERS_H_

#include <string>
#include <string_view>

namespace lexpaint {

// `path` under the folder `folder`, with one '/' between them; `folder` alone if `path` is empty.
std::string JoinPath(const std::string& folder, std::string_view path);

// Whether `path` names a folder, through links.
bool IsFolder(const std::string& path);

// Whether the folder `outer` is `inner` or holds it, after links and ".." are resolved; `outer`
// need not exist yet.
bool FolderHolds(const std::string& outer, const std::string& inner);

}  // namespace lexpaint

#endif  // LEXPAINT_BASE_FOLDERS_H_
