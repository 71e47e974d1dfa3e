#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

// Memory for engine objects. Blocks of one size come from slabs of that size, so objects of a
// kind made one after another lie side by side: the frame's walk over its components reads
// memory in order instead of hopping between everything else that was made meanwhile. Freed
// blocks are kept for the next object of their size. Large blocks go to the heap as usual.
class BlockPool {
public:
    static void* Allocate(size_t bytes);
    static void Deallocate(void* block, size_t bytes) noexcept;
};

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pool blocks keep the heap's alignment");
        return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

template <class T>
struct PoolDelete {
    void operator()(T* p) const noexcept {
        p->~T();
        BlockPool::Deallocate(p, sizeof(T));
    }
};

// An engine object in a pooled block of its own, its reference count in another: a block
// holding only the object keeps a small one within one cache line.
template <class T, class... A>
std::shared_ptr<T> MakePooled(A&&... args) {
    void* block = BlockPool::Allocate(sizeof(T));
    T* made = nullptr;
    try {
        made = new (block) T(std::forward<A>(args)...);
    } catch (...) {
        BlockPool::Deallocate(block, sizeof(T));
        throw;
    }
    return std::shared_ptr<T>(made, PoolDelete<T>(), PoolAllocator<T>());
}

}  // namespace engine
