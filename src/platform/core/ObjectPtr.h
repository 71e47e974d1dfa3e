#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/EngineError.h"

namespace engine {

// What a lookup hands back (GetComponent, Find, a package's current instance): the object, or
// none when there is nothing to find. It reads as a plain pointer; using an empty one throws
// NullReferenceError instead of reading through nothing.
template <class T>
class ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(std::nullptr_t) {}
    ObjectPtr(T* p) : p_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjectPtr(const ObjectPtr<U>& other) : p_(other.get()) {}

    operator T*() const { return p_; }
    T* get() const { return p_; }
    T* operator->() const {
        if (!p_) [[unlikely]]
            ThrowNotFound(T::StaticType());
        return p_;
    }
    T& operator*() const { return *operator->(); }

private:
    T* p_ = nullptr;
};

}  // namespace engine
