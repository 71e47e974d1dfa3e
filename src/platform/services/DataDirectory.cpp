/*
 * Keeps one directory string for the whole process and joins file names onto it.
 */
#include "platform/services/DataDirectory.h"

#include <filesystem>

namespace engine {

namespace {
std::string& Dir() {
    static std::string dir;
    return dir;
}
}  // namespace

void DataDirectory::Set(std::string dir) { Dir() = std::move(dir); }

const std::string& DataDirectory::Get() { return Dir(); }

// With "/tmp/run" set, "a.jsonl" gives "/tmp/run/a.jsonl"; an absolute `file` would replace the
// directory.
std::string DataDirectory::PathOf(std::string_view file) {
    if (Dir().empty()) return {};
    return (std::filesystem::path(Dir()) / file).string();
}

}  // namespace engine
