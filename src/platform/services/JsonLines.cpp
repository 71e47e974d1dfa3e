#include "platform/services/JsonLines.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

std::string JsonLines::Line(const nlohmann::ordered_json& record) {
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool JsonLines::Append(const std::string& path, const nlohmann::ordered_json& record) {
    auto fail = [&](const std::string& why) {
        if (reported_.insert(path).second) Log::Warning("Cannot write \"" + path + "\": " + why);
        return false;
    };
    const std::string line = Line(record);
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) return fail(ec.message());
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return fail(std::generic_category().message(errno));
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) return fail(std::generic_category().message(written ? errno : err));
    return true;
}

}  // namespace engine
