#include "platform/services/ServiceSettings.h"

#include <charconv>
#include <functional>
#include <optional>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

namespace engine {

namespace {

// A setter answers an error text, or nothing when the value was taken.
using Setter = std::function<std::optional<std::string>(ServiceSettings&, std::string_view)>;

struct Key {
    const char* name;
    Setter set;
};

std::optional<std::string> ParseBool(std::string_view v, bool& out) {
    if (v == "true") { out = true; return std::nullopt; }
    if (v == "false") { out = false; return std::nullopt; }
    return fmt::format("expected true or false, got '{}'", v);
}

std::optional<std::string> ParseCount(std::string_view v, int& out) {
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < 0)
        return fmt::format("expected a whole number of 0 or more, got '{}'", v);
    out = n;
    return std::nullopt;
}

const std::vector<Key>& Table() {
    static const std::vector<Key> keys{
        {"analytics.dependencyStatus",
         [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> {
             if (auto st = ParseDependencyStatus(v)) { s.analytics.dependencyStatus = *st; return std::nullopt; }
             return fmt::format("unknown status '{}' (Available, Missing, Outdated, Updating, Disabled, "
                                "PermissionDenied, Invalid, Other)", v);
         }},
        {"analytics.checkFrames", [](ServiceSettings& s, std::string_view v) { return ParseCount(v, s.analytics.checkFrames); }},
        {"android.available", [](ServiceSettings& s, std::string_view v) { return ParseBool(v, s.android.available); }},
        {"android.failStep",
         [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> { s.android.failStep = v; return std::nullopt; }},
        {"android.failMessage",
         [](ServiceSettings& s, std::string_view v) -> std::optional<std::string> { s.android.failMessage = v; return std::nullopt; }},
    };
    return keys;
}

const Key* FindKey(std::string_view name) {
    for (const Key& k : Table())
        if (name == k.name) return &k;
    return nullptr;
}

std::string Where(const std::string& path, const YAML::Mark& m) {
    return fmt::format("{}:{}:{}", path, m.line + 1, m.column + 1);
}

}  // namespace

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings settings;
    return settings;
}

bool ServiceSettings::Load(const std::string& path, ServiceSettings& into, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    YAML::Node loaded;
    try {
        loaded = YAML::LoadFile(path);
    } catch (const YAML::BadFile&) {
        errors.push_back(path + ":1:1: cannot read the file");
        return false;
    } catch (const YAML::Exception& e) {
        errors.push_back(fmt::format("{}: {}", Where(path, e.mark), e.msg));
        return false;
    }
    const YAML::Node& root = loaded;
    if (!root || root.IsNull()) return true;
    if (!root.IsMap()) {
        errors.push_back(Where(path, root.Mark()) + ": expected sections of settings (analytics:, android:, ...)");
        return false;
    }
    ServiceSettings result = into;
    for (const auto& section : root) {
        const std::string sectionName = section.first.Scalar();
        const YAML::Node& body = section.second;
        if (body.IsNull()) continue;
        if (!body.IsMap()) {
            errors.push_back(Where(path, body.Mark()) + ": section '" + sectionName + "' must hold key: value lines");
            continue;
        }
        for (const auto& entry : body) {
            const std::string name = sectionName + "." + entry.first.Scalar();
            const Key* key = FindKey(name);
            if (!key) {
                errors.push_back(Where(path, entry.first.Mark()) + ": unknown setting '" + name + "'");
                continue;
            }
            const YAML::Node& value = entry.second;
            if (!value.IsScalar() && !value.IsNull()) {
                errors.push_back(Where(path, value.Mark()) + ": " + name + ": expected a single value");
                continue;
            }
            const std::string text = value.IsNull() ? std::string() : value.Scalar();
            if (auto err = key->set(result, text)) errors.push_back(Where(path, value.Mark()) + ": " + name + ": " + *err);
        }
    }
    if (errors.size() != before) return false;
    into = std::move(result);
    return true;
}

bool ServiceSettings::Apply(std::string_view assignment, ServiceSettings& into, std::string& error) {
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        error = fmt::format("'{}': expected section.key=value", assignment);
        return false;
    }
    const std::string_view name = assignment.substr(0, eq);
    const Key* key = FindKey(name);
    if (!key) {
        error = fmt::format("unknown setting '{}'", name);
        return false;
    }
    ServiceSettings result = into;
    if (auto err = key->set(result, assignment.substr(eq + 1))) {
        error = fmt::format("{}: {}", name, *err);
        return false;
    }
    into = std::move(result);
    return true;
}

std::vector<std::string> ServiceSettings::Keys() {
    std::vector<std::string> out;
    for (const Key& k : Table()) out.emplace_back(k.name);
    return out;
}

}  // namespace engine
