#pragma once

#include <string_view>

#include "platform/core/Value.h"

namespace engine {

class Object;
struct MethodInfo;

// Calls a registered method by name on an object, converting the argument where it can
// (an int argument to a float method). Logs a warning and returns false when the object's
// class has no such method or the argument does not fit.
bool CallMethod(Object& target, std::string_view method, const Value& arg = Value());

// The argument `arg` converted for `method`; false when it cannot be.
bool ConvertArg(const MethodInfo& method, const Value& arg, Value& out);

}  // namespace engine
