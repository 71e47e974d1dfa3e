#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeDesc.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/YamlDocument.h"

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

    // Parses `text` into `doc`; a syntax error is reported and gives false.
    bool Parse(const std::string& text, std::shared_ptr<const YamlDocument>& doc);

    void Error(const YamlMark& at, const std::string& message);
    void Error(const YamlNode& at, const std::string& message) { Error(at.Mark(), message); }

    struct Entry {
        std::string_view key;
        YamlNode keyNode;
        YamlNode value;
        // Where the value is; an empty value has no place of its own, so its key's.
        YamlMark At() const { return value.IsNull() ? keyNode.Mark() : value.Mark(); }
    };
    // The entries of a map, in order; a repeated key is reported and left out. When the node
    // is not a map, reports that `what` should be one and gives false.
    bool Entries(const YamlNode& node, const std::string& what, std::vector<Entry>& out);
    // The items of a list (an empty value is an empty list). When the node is not a list,
    // reports that `what` should be one and gives false.
    bool Items(const YamlNode& node, const YamlMark& at, const std::string& what, std::vector<YamlNode>& out);

    // "'text'", "a list of 2 items", "a map", "nothing": how a value reads in a message.
    static std::string Describe(const YamlNode& node);

    static bool ToBool(const YamlNode& node, bool& out);
    static bool ToInt(const YamlNode& node, int& out);
    static bool ToFloat(const YamlNode& node, float& out);
    static bool ToDouble(const YamlNode& node, double& out);
    // A member of the enumeration `desc`, by name or by number.
    static bool ToEnum(const TypeDesc& desc, const YamlNode& node, int& out);
    // "one of A, B, C (or its number)", for messages.
    static std::string EnumWanted(const TypeDesc& desc);
    // A list of exactly `count` numbers.
    static bool ToFloats(const YamlNode& node, size_t count, float* out);

private:
    std::string file_;
    Diagnostics& diagnostics_;
};

}  // namespace engine
