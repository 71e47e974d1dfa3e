#pragma once

#include <stdexcept>

namespace engine {

// A failed step on the Android side (missing class, field or method, or the call itself);
// what() is the Android side's message.
class AndroidError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
