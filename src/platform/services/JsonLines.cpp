#include "platform/services/JsonLines.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace engine {

std::string JsonLines::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{:04x}", c);
                else out += ch;
        }
    }
    out += '"';
    return out;
}

std::string JsonLines::Number(double value) {
    if (!std::isfinite(value)) return "null";
    return fmt::format("{}", value);
}

bool JsonLines::Append(const std::string& path, std::string_view line) {
    static std::set<std::string> reported;
    auto fail = [&](const std::string& why) {
        if (reported.insert(path).second) Log::Warning("Cannot write \"" + path + "\": " + why);
        return false;
    };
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
