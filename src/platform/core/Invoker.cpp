/*
 * Looks up a method by name on an object's type, fits the given argument to the kind the method
 * takes, and calls it with the fitted value. ConvertArg alone decides what fits, and CallMethod
 * turns its refusal into a warning that says what was wanted and what was given. An unknown method
 * or an unfit argument therefore ends in a logged false, with nothing called.
 */
#include "platform/core/Invoker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/TypeDesc.h"
#include "platform/core/TypeInfo.h"

namespace engine {

namespace {
// A member of the method's enumeration given by number or by name, as its number.
bool ConvertEnum(const TypeDesc& desc, const Value& arg, Value& out) {
    const auto& members = desc.enumValues;
    if (const int* number = std::get_if<int>(&arg)) {
        // With members Off = 0 and On = 1, the number 1 passes and 2 is refused. An enumeration
        // with no listed members takes every number.
        if (!members.empty() && std::none_of(members.begin(), members.end(), [&](const auto& m) { return m.second == *number; }))
            return false;
        out = *number;
        return true;
    }
    if (const std::string* name = std::get_if<std::string>(&arg)) {
        for (const auto& [member, number] : members)
            if (member == *name) {
                out = number;
                return true;
            }
    }
    return false;
}
}  // namespace

bool ConvertArg(const MethodInfo& method, const Value& arg, Value& out) {
    ArgKind have = KindOf(arg);
    // Settled before the kinds are compared, because an enumeration argument arrives as an int or
    // a string.
    if (method.arg == ArgKind::Enum) return ConvertEnum(*method.argEnum, arg, out);
    if (have == method.arg) {
        if (have == ArgKind::Object && method.argType) {
            const auto& r = std::get<Ref<Object>>(arg);
            // An unset reference fits whatever object type is asked for; a set one must be of that
            // type or derived from it.
            if (r.isSet() && !r->GetType().IsA(*method.argType)) return false;
        }
        out = arg;
        return true;
    }
    if (method.arg == ArgKind::Float && have == ArgKind::Int) {
        out = static_cast<float>(std::get<int>(arg));
        return true;
    }
    if (method.arg == ArgKind::Int && have == ArgKind::Float) {
        float f = std::get<float>(arg);
        // Only a whole number may become an int: 3.0 gives 3, while 2.5 is refused rather than cut
        // to 2.
        if (std::floor(f) != f) return false;
        out = static_cast<int>(f);
        return true;
    }
    // A method without an argument bound to a typed event ignores the event's value.
    if (method.arg == ArgKind::None) {
        out = Value();
        return true;
    }
    return false;
}

bool CallMethod(Object& target, std::string_view method, const Value& arg) {
    const MethodInfo* m = target.GetType().FindMethod(method);
    if (!m || !m->call) {
        Log::Warning("No method '" + std::string(method) + "' on " + target.GetType().Name() + " '" + target.GetName() + "'");
        return false;
    }
    Value converted;
    if (!ConvertArg(*m, arg, converted)) {
        std::string wanted = ArgKindName(m->arg), given = ArgKindName(KindOf(arg));
        if (m->arg == ArgKind::Enum) {
            // Emptied so that the loop can tell the first member from the rest: Off = 0 and On = 1
            // give "one of Off (0), On (1)".
            wanted.clear();
            for (const auto& [name, number] : m->argEnum->enumValues)
                wanted += (wanted.empty() ? "one of " : ", ") + name + " (" + std::to_string(number) + ")";
            if (wanted.empty()) wanted = "a number";
            // Shows the refused value itself, since its kind may well have been acceptable.
            if (const int* number = std::get_if<int>(&arg)) given = std::to_string(*number);
            else if (const std::string* name = std::get_if<std::string>(&arg)) given = "'" + *name + "'";
        }
        Log::Warning("Method '" + std::string(method) + "' of " + target.GetType().Name() + " takes " + wanted + ", not " + given);
        return false;
    }
    m->call(&target, converted);
    return true;
}

}  // namespace engine
