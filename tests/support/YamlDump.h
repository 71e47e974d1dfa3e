/*
 * Flattens a parsed YAML tree depth first into one string, so that comparing two strings compares
 * positions, node kinds, values and child order together.
 */
#pragma once

#include <string>

#include "platform/scene_io/YamlDocument.h"

namespace testing_support {

// A node as one line per value: "line:column" from 0, then ~ for nothing, 'text', [n or {n.
inline void WriteYaml(const engine::YamlNode& n, std::string& out) {
    using Type = engine::YamlNode::Type;
    out += std::to_string(n.Mark().line) + ":" + std::to_string(n.Mark().column) + " ";
    switch (n.type()) {
        case Type::Null: out += "~\n"; break;
        // The quotes keep an empty scalar ('') distinct from a null node (~).
        case Type::Scalar: out += "'" + std::string(n.Scalar()) + "'\n"; break;
        case Type::Sequence:
            // No closing line is written; the count alone tells where a nested sequence ends.
            out += "[" + std::to_string(n.size()) + "\n";
            for (size_t i = 0; i < n.size(); ++i) WriteYaml(n.Item(i), out);
            break;
        case Type::Map:
            out += "{" + std::to_string(n.size()) + "\n";
            // Size counts pairs here, so {2 is followed by four nodes, each key before its value;
            // the comma keeps both calls inside the unbraced loop.
            for (size_t i = 0; i < n.size(); ++i) WriteYaml(n.Key(i), out), WriteYaml(n.Value(i), out);
            break;
    }
}

inline std::string YamlTree(const engine::YamlDocument& doc) {
    std::string out;
    WriteYaml(doc.Root(), out);
    return out;
}

}  // namespace testing_support
