#include "platform/core/EngineError.h"

#include <cstdint>

#include "platform/core/TypeInfo.h"

namespace engine {

void ThrowUnsetReference(const TypeInfo& type) {
    throw NullReferenceError("NullReferenceError: the " + type.Name() + " reference is not set");
}

void ThrowNotFound(const TypeInfo& type) { throw NullReferenceError("NullReferenceError: no " + type.Name() + " was found"); }

void ThrowIndexOutOfRange(size_t index, size_t size) {
    // An int index below 0 arrives here cast to size_t; it is said as the number it was.
    const std::string said = index > static_cast<size_t>(INTPTR_MAX) ? std::to_string(static_cast<intptr_t>(index))
                                                                     : std::to_string(index);
    throw IndexOutOfRangeError("IndexOutOfRangeError: index " + said + " is outside a list of " + std::to_string(size));
}

}  // namespace engine
