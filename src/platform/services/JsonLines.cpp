/*
 * Appends records to a file through one cached stream, which is reopened when the path changes,
 * the file has been deleted or a write has failed.
 */
#include "platform/services/JsonLines.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

// Indent -1 keeps the record on one line, and dump escapes newlines inside strings. Without the
// replace handler, invalid UTF-8 would throw.
std::string JsonLines::Line(const nlohmann::ordered_json& record) {
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonLines::~JsonLines() { Close(); }

void JsonLines::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    openPath_.clear();
}

std::FILE* JsonLines::Open(const std::string& path, std::string& why) {
    if (file_ && path == openPath_) {
        struct stat st{};
        // A deleted file stays writable through its open stream, but its link count drops to 0;
        // lines written there would vanish.
        if (::fstat(::fileno(file_), &st) == 0 && st.st_nlink > 0) return file_;
    }
    Close();
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and there is nothing to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        why = ec.message();
        return nullptr;
    }
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
        why = std::generic_category().message(errno);
        return nullptr;
    }
    openPath_ = path;
    return file_;
}

bool JsonLines::Append(const std::string& path, const nlohmann::ordered_json& record) {
    auto fail = [&](const std::string& why) {
        Close();
        // Paths are never taken out of the set, so a path that recovers and fails again stays
        // silent.
        if (reported_.insert(path).second) Log::Warning("Cannot write \"" + path + "\": " + why);
        return false;
    };
    const std::string line = Line(record);
    std::string why;
    std::FILE* f = Open(path, why);
    if (!f) return fail(why);
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF &&
                         std::fflush(f) == 0;
    // The message is built from errno before fail() closes the file, which could overwrite it.
    if (!written) return fail(std::generic_category().message(errno));
    return true;
}

}  // namespace engine
