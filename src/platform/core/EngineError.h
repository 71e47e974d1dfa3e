#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

class TypeInfo;

// A fault of game code that the engine contains, as the phone's engine does with a script's
// exception: thrown where the code reads through nothing or past the end of a list, caught at
// the engine callback that ran into it (see Callback::Run), logged once, and the frame goes on.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Using a reference that is not set, or what a lookup did not find.
class NullReferenceError : public EngineError {
public:
    using EngineError::EngineError;
};

// An index outside a list.
class IndexOutOfRangeError : public EngineError {
public:
    using EngineError::EngineError;
};

// Kept out of line, so that the checks that throw them stay one branch where they stand.
[[noreturn]] void ThrowUnsetReference(const TypeInfo& type);
[[noreturn]] void ThrowNotFound(const TypeInfo& type);
[[noreturn]] void ThrowIndexOutOfRange(size_t index, size_t size);

}  // namespace engine
