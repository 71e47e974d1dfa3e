#pragma once

#include <string>
#include <variant>

#include "platform/core/Ref.h"

namespace engine {

// The argument of a method called by name (a scene binding's argument, a typed event's value).
// A member of an enumeration travels as its number.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class ArgKind { None, Bool, Int, Float, String, Object, Enum };

ArgKind KindOf(const Value& v);
const char* ArgKindName(ArgKind kind);

}  // namespace engine
