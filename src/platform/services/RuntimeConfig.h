#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

// Configuration values as the remote configuration service delivered them, read by key with
// a default for a key it lacks. Conversions are strict: a value that is not a boolean ("true"
// or "false") or a finite number where one is asked for gives the default, with one warning
// naming the key however often it is read.
class RuntimeConfig {
public:
    RuntimeConfig() = default;
    explicit RuntimeConfig(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    bool GetBool(const std::string& key, bool defaultValue = false) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    const std::map<std::string, std::string>& values() const { return values_; }

private:
    void Unfit(const std::string& key, const std::string& value, const char* wanted) const;

    std::map<std::string, std::string> values_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
