/*
 * Turns parsed YAML nodes into checked C++ values. Parse, Entries and Items report what is wrong
 * through Error, which adds it to the shared diagnostics under the file's name. The static
 * converters report nothing: they give false and leave the message to their caller, with Describe
 * and EnumWanted to phrase it. Nodes are handles into the document that Parse fills, so it must
 * stay alive while they are used.
 */
#include "platform/scene_io/YamlReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

bool YamlReader::Parse(const std::string& text, std::shared_ptr<const YamlDocument>& doc) {
    YamlError error;
    try {
        doc = YamlDocument::Parse(text, &error);
    } catch (const std::exception& e) {
        error = {{0, 0}, std::string("YAML: ") + e.what()};
        doc = nullptr;
    }
    if (!doc) Error(error.mark, error.message);
    return doc != nullptr;
}

void YamlReader::Error(const YamlMark& at, const std::string& message) {
    // Marks count from 0, and a value that is not in the text has none (-1).
    diagnostics_.Add(file_, at.line < 0 ? 1 : at.line + 1, at.column < 0 ? 1 : at.column + 1, message);
}

// True means only that the node is a map: entries with a bad or repeated key are skipped, so out
// may be shorter than the map. An empty value gives false here, whereas Items takes it as an empty
// list.
bool YamlReader::Entries(const YamlNode& node, const std::string& what, std::vector<Entry>& out) {
    out.clear();
    if (!node.IsMap()) {
        Error(node, what + " is a map, not " + Describe(node));
        return false;
    }
    const size_t n = node.size();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const YamlNode keyNode = node.Key(i);
        if (!keyNode.IsScalar()) {
            Error(keyNode, "a key is a name, not " + Describe(keyNode));
            continue;
        }
        const std::string_view key = keyNode.Scalar();
        // Maps here have a handful of keys: a look back is cheaper than a set.
        if (std::any_of(out.begin(), out.end(), [&](const Entry& e) { return e.key == key; })) {
            Error(keyNode, "key '" + std::string(key) + "' is given twice");
            continue;
        }
        out.push_back({key, keyNode, node.Value(i)});
    }
    return true;
}

bool YamlReader::Items(const YamlNode& node, const YamlMark& at, const std::string& what, std::vector<YamlNode>& out) {
    out.clear();
    if (node.IsNull()) return true;
    if (!node.IsSequence()) {
        Error(at, what + " is a list, not " + Describe(node));
        return false;
    }
    const size_t n = node.size();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(node.Item(i));
    return true;
}

std::string YamlReader::Describe(const YamlNode& node) {
    switch (node.type()) {
        case YamlNode::Type::Scalar: {
            const std::string_view s = node.Scalar();
            // A text of 45 bytes shows its first 40 and then "...", so a long value cannot swamp
            // the message.
            return "'" + (s.size() > 40 ? std::string(s.substr(0, 40)) + "..." : std::string(s)) + "'";
        }
        case YamlNode::Type::Sequence:
            return node.size() == 1 ? "a list of 1 item" : "a list of " + std::to_string(node.size()) + " items";
        case YamlNode::Type::Map: return "a map";
        default: return "nothing";
    }
}

// Only these six spellings count; "yes" or "1" gives false and leaves out as it was.
bool YamlReader::ToBool(const YamlNode& node, bool& out) {
    if (!node.IsScalar()) return false;
    const std::string_view s = node.Scalar();
    if (s == "true" || s == "True" || s == "TRUE") {
        out = true;
        return true;
    }
    if (s == "false" || s == "False" || s == "FALSE") {
        out = false;
        return true;
    }
    return false;
}

namespace {
// The number must fill the whole text: "12" parses, "12px" and " 12" do not.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    // Refuses an empty text, a lone "+", and "+-5", which from_chars would otherwise read as -5
    // once the plus is skipped.
    if (first == last || (first != s.data() && *first == '-')) return false;
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}
}  // namespace

bool YamlReader::ToInt(const YamlNode& node, int& out) { return node.IsScalar() && ParseWhole(node.Scalar(), out); }

namespace {
// "nan" and "inf" parse, but no position, volume, time or amount in the game means either.
template <class T>
bool ToFinite(const YamlNode& node, T& out) {
    // Parsing into a local keeps out unchanged on failure, even for "1.5x", where from_chars
    // stores 1.5 before the leftover text is noticed.
    T v = 0;
    if (!node.IsScalar() || !ParseWhole(node.Scalar(), v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

bool YamlReader::ToFloat(const YamlNode& node, float& out) { return ToFinite(node, out); }

bool YamlReader::ToDouble(const YamlNode& node, double& out) { return ToFinite(node, out); }

// Names are tried before numbers, and they match by exact case.
bool YamlReader::ToEnum(const TypeDesc& desc, const YamlNode& node, int& out) {
    if (!node.IsScalar()) return false;
    for (const auto& [name, value] : desc.enumValues) {
        if (name == node.Scalar()) {
            out = value;
            return true;
        }
    }
    int number = 0;
    if (!ToInt(node, number)) return false;
    // A number must belong to a listed member, but a description that lists none accepts any int.
    if (!desc.enumValues.empty() &&
        std::none_of(desc.enumValues.begin(), desc.enumValues.end(), [&](const auto& v) { return v.second == number; }))
        return false;
    out = number;
    return true;
}

std::string YamlReader::EnumWanted(const TypeDesc& desc) {
    std::string names;
    for (const auto& [name, value] : desc.enumValues) names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "a number" : "one of " + names + " (or its number)";
}

// Items are stored as they are read, so when the third is bad, out[0] and out[1] have already
// changed.
bool YamlReader::ToFloats(const YamlNode& node, size_t count, float* out) {
    if (!node.IsSequence() || node.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!ToFloat(node.Item(i), out[i])) return false;
    return true;
}

}  // namespace engine
