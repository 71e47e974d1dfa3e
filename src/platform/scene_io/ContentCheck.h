#pragma once

#include <ostream>
#include <string>

namespace engine {

class ContentFiles;

// `duskroad check`: reads the build list, the asset file, every scene file and the service
// settings (services.yaml, when there is one) of the content directory, prints each problem as
// "file:line:column: message" and returns non-zero when there is any. A scene on the build
// list without a file is a problem too.
int CheckContent(const std::string& directory, std::ostream& out);
// The same, reading through `files`, which then hold every file parsed for the load to use.
int CheckContent(const std::string& directory, std::ostream& out, ContentFiles& files);

}  // namespace engine
