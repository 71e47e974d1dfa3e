/*
 * Tells which kind of argument a Value holds, and gives each kind its word for messages.
 */
#include "platform/core/Value.h"

namespace engine {

ArgKind KindOf(const Value& v) {
    // The cases are positions in the Value variant and must follow its order. An enumeration
    // member is held as an int, so it reports Int.
    switch (v.index()) {
        case 1: return ArgKind::Bool;
        case 2: return ArgKind::Int;
        case 3: return ArgKind::Float;
        case 4: return ArgKind::String;
        case 5: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
        case ArgKind::Enum: return "enum";
    }
    return "none";
}

}  // namespace engine
