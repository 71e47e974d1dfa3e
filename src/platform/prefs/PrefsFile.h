#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The bytes of the preference store's file, apart from any file: the store writes and reads
// them, and tests and the fuzzer feed them straight in.
class PrefsFile {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static std::string Write(const Values& values);
    // Strict: only what Write would have written is read. On damage, false with `out` untouched
    // and `problem` saying what and where ("bad number at line 3, byte 59, in the value of
    // \"SavedLevel\"").
    static bool Read(std::string_view bytes, Values& out, std::string& problem);
};

}  // namespace engine
