#pragma once

#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Records of the simulated services, one JSON object a line, appended to a file so that a run
// can be checked afterwards line by line. Members keep the order in which they were added.
class JsonLines {
public:
    // The record as one line: compact, text that is not UTF-8 replaced by U+FFFD, numbers that
    // are not finite as null.
    static std::string Line(const nlohmann::ordered_json& record);
    // Appends the record's line and a newline to `path`, creating the file and its directory
    // when missing. A failure is logged once per path; the line is then lost to the file only.
    bool Append(const std::string& path, const nlohmann::ordered_json& record);

private:
    std::set<std::string> reported_;
};

}  // namespace engine
