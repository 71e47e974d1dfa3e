#pragma once

#include <string>
#include <string_view>

namespace engine {

// The directory where the simulated services write their records (analytics.jsonl, ...).
// The program sets it together with PreferenceStore::Open; empty means the records stay in memory.
class DataDirectory {
public:
    static void Set(std::string dir);
    static const std::string& Get();
    static bool IsSet() { return !Get().empty(); }
    // "<dir>/<file>", or empty when no directory is set.
    static std::string PathOf(std::string_view file);
};

}  // namespace engine
