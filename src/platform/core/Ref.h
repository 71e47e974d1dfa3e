#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/EngineError.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPtr.h"

namespace engine {

// See TypeInfo.h.
template <class T, class O>
T* ObjectCast(O* o);

// A reference to an engine object. It keeps the object's memory alive, so the data of a
// destroyed object stays readable; exists() (and operator bool) answer whether the
// reference is set and its object has not been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p ? std::static_pointer_cast<T>(std::shared_ptr<Object>(p->shared_from_this())) : nullptr) {}
    Ref(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.shared()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const ObjectPtr<U>& found) : Ref(static_cast<T*>(found.get())) {}

    bool exists() const { return ptr_ && !ptr_->IsDestroyed(); }
    explicit operator bool() const { return exists(); }
    // Set at all, destroyed or not.
    bool isSet() const { return ptr_ != nullptr; }

    T* get() const { return ptr_.get(); }
    T* operator->() const {
        if (!ptr_) [[unlikely]]
            ThrowUnsetReference(T::StaticType());
        return ptr_.get();
    }
    T& operator*() const { return *operator->(); }
    const std::shared_ptr<T>& shared() const { return ptr_; }
    void reset() { ptr_.reset(); }

    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
    bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }
    bool operator==(const T* p) const { return ptr_.get() == p; }

private:
    std::shared_ptr<T> ptr_;
};

// Cast along the class tree; an empty reference when the object is of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    T* cast = ObjectCast<T>(r.get());
    return cast ? Ref<T>(std::shared_ptr<T>(r.shared(), cast)) : Ref<T>();
}

}  // namespace engine
