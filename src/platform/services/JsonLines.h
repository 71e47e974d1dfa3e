#pragma once

#include <cstdio>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Records of the simulated services, one JSON object a line, appended to a file so that a run
// can be checked afterwards line by line. Members keep the order in which they were added.
class JsonLines {
public:
    JsonLines() = default;
    JsonLines(const JsonLines&) = delete;
    JsonLines& operator=(const JsonLines&) = delete;
    ~JsonLines();

    // The record as one line: compact, text that is not UTF-8 replaced by U+FFFD, numbers that
    // are not finite as null.
    static std::string Line(const nlohmann::ordered_json& record);
    // Appends the record's line and a newline to `path`, creating the file and its directory
    // when missing; the line is in the file when this returns. A failure is logged once per
    // path; the line is then lost to the file only.
    bool Append(const std::string& path, const nlohmann::ordered_json& record);

private:
    // The file of the last append stays open for the next one, while it is still in its
    // directory (one removed meanwhile is made again).
    std::FILE* Open(const std::string& path, std::string& why);
    void Close();

    std::set<std::string> reported_;
    std::FILE* file_ = nullptr;
    std::string openPath_;
};

}  // namespace engine
