#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/TypeInfo.h"

// What a scene file can set on a type, in the order the editor lists it, each with its heading.
using FieldLayout = std::vector<std::pair<std::string, std::string>>;

inline FieldLayout SceneFields(const engine::FieldSet& type) {
    FieldLayout out;
    for (const engine::FieldInfo& f : type.OwnFields())
        if (f.serialized) out.emplace_back(f.name, f.heading);
    return out;
}
