#pragma once

#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "platform/core/TypeDesc.h"
#include "platform/scene_io/Diagnostics.h"

namespace engine {

// One content file being read: its name for messages and the checks that every part of the
// format shares. Nodes are only ever read through const access, which never alters them.
class YamlReader {
public:
    YamlReader(std::string file, Diagnostics& diagnostics) : file_(std::move(file)), diagnostics_(diagnostics) {}

    const std::string& File() const { return file_; }
    size_t ErrorCount() const { return diagnostics_.Count(); }
    // Orders the problems found since `firstError` by their place; true when there are none.
    bool Finish(size_t firstError) {
        diagnostics_.SortFrom(firstError);
        return diagnostics_.Count() == firstError;
    }

    // Parses `text` into `root`; a syntax error is reported and gives false.
    bool Parse(const std::string& text, YAML::Node& root);

    void Error(const YAML::Mark& at, const std::string& message);
    void Error(const YAML::Node& at, const std::string& message) { Error(at.Mark(), message); }

    struct Entry {
        std::string key;
        YAML::Node keyNode;
        YAML::Node value;
        // Where the value is; an empty value has no place of its own, so its key's.
        YAML::Mark At() const { return value.IsNull() ? keyNode.Mark() : value.Mark(); }
    };
    // The entries of a map, in order; a repeated key is reported and left out. When the node
    // is not a map, reports that `what` should be one and gives false.
    bool Entries(const YAML::Node& node, const std::string& what, std::vector<Entry>& out);
    // The items of a list (an empty value is an empty list). When the node is not a list,
    // reports that `what` should be one and gives false.
    bool Items(const YAML::Node& node, const YAML::Mark& at, const std::string& what, std::vector<YAML::Node>& out);

    // "'text'", "a list of 2 items", "a map", "nothing": how a value reads in a message.
    static std::string Describe(const YAML::Node& node);

    static bool ToBool(const YAML::Node& node, bool& out);
    static bool ToInt(const YAML::Node& node, int& out);
    static bool ToFloat(const YAML::Node& node, float& out);
    static bool ToDouble(const YAML::Node& node, double& out);
    // A member of the enumeration `desc`, by name or by number.
    static bool ToEnum(const TypeDesc& desc, const YAML::Node& node, int& out);
    // "one of A, B, C (or its number)", for messages.
    static std::string EnumWanted(const TypeDesc& desc);
    // A list of exactly `count` numbers.
    static bool ToFloats(const YAML::Node& node, size_t count, float* out);

private:
    std::string file_;
    Diagnostics& diagnostics_;
};

}  // namespace engine
