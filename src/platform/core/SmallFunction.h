#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Room = 48>
class SmallFunction;

// A callable like std::function that keeps what it calls in room of its own when it fits
// (a capture of a reference, a few pointers and a number or two), whatever its kind: the
// standard one keeps only plainly copyable captures of two pointers in place, and puts the rest
// on the heap. Listeners and promised work made in a frame allocate nothing this way.
template <class R, class... Args, size_t Room>
class SmallFunction<R(Args...), Room> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& fn) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!fn) return;
        }
        if constexpr (Fits<D>()) {
            ::new (room_) D(std::forward<F>(fn));
            ops_ = &kInPlace<D>;
        } else {
            *reinterpret_cast<D**>(room_) = new D(std::forward<F>(fn));
            ops_ = &kOnHeap<D>;
        }
    }
    SmallFunction(const SmallFunction& other) {
        if (other.ops_) other.ops_->copy(room_, other.room_);
        ops_ = other.ops_;
    }
    SmallFunction(SmallFunction&& other) noexcept {
        if (other.ops_) other.ops_->move(room_, other.room_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    SmallFunction& operator=(const SmallFunction& other) {
        if (this != &other) *this = SmallFunction(other);
        return *this;
    }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this == &other) return *this;
        Reset();
        if (other.ops_) other.ops_->move(room_, other.room_);
        ops_ = std::exchange(other.ops_, nullptr);
        return *this;
    }
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(room_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);  // leaves `from` with nothing to destroy
        void (*destroy)(void*);
    };
    template <class D>
    static constexpr bool Fits() {
        return sizeof(D) <= Room && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    static constexpr Ops kInPlace{
        [](void* p, Args&&... a) -> R { return (*static_cast<D*>(p))(std::forward<Args>(a)...); },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) { static_cast<D*>(p)->~D(); },
    };
    template <class D>
    static constexpr Ops kOnHeap{
        [](void* p, Args&&... a) -> R { return (**static_cast<D**>(p))(std::forward<Args>(a)...); },
        [](void* to, const void* from) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); },
        [](void* to, void* from) { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* p) { delete *static_cast<D**>(p); },
    };

    void Reset() {
        if (ops_) ops_->destroy(room_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char room_[Room];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
