/*
 * Looks up configuration text by key and converts it on each read, falling back to the caller's
 * default when the key is absent or the text does not convert.
 */
#include "platform/services/RuntimeConfig.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

void RuntimeConfig::Unfit(const std::string& key, const std::string& value, const char* wanted) const {
    // The set is shared by the bool and float getters: a key already reported by one is not
    // reported by the other.
    if (warned_.insert(key).second)
        Log::Warning("Remote configuration: '" + key + "' is " + wanted + ", not '" + value + "'; its default is used");
}

bool RuntimeConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    Unfit(key, it->second, "true or false");
    return defaultValue;
}

float RuntimeConfig::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string& text = it->second;
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "1.5" passes, "1.5x" stops early and fails. from_chars
    // accepts "inf" and "nan", hence the finite check.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(v)) return v;
    Unfit(key, text, "a number");
    return defaultValue;
}

std::string RuntimeConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

}  // namespace engine
