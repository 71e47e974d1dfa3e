#pragma once

#include <string>
#include <string_view>

namespace engine {

// Records of the simulated services, one JSON object a line, appended to files in the data
// directory so that a run can be checked afterwards line by line.
class JsonLines {
public:
    // `text` as a JSON string literal (UTF-8 passed through, control characters escaped).
    static std::string Quote(std::string_view text);
    // Shortest form that reads back as the same double; JSON has no infinities or NaN: null.
    static std::string Number(double value);
    // Appends `line` and a newline to `path`, creating the file and its directory when missing.
    // A failure is logged once per path; the line is then lost to the file only.
    static bool Append(const std::string& path, std::string_view line);
};

}  // namespace engine
