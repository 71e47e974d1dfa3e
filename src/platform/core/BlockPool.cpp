#include "platform/core/BlockPool.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSKROAD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DUSKROAD_ASAN 1
#endif
#ifdef DUSKROAD_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr size_t kGrain = alignof(std::max_align_t);
constexpr size_t kLargest = 1024;  // larger blocks go to the heap
constexpr size_t kSlabBytes = 16 * 1024;
constexpr size_t kLine = 64;

struct FreeBlock {
    FreeBlock* next;
};

// One size of block. A block is freed on whatever thread drops the last reference, so the
// classes are shared and locked.
struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the rest of the newest slab
    char* end = nullptr;
};

struct Pools {
    std::mutex mutex;
    SizeClass classes[kLargest / kGrain + 1];
    std::vector<void*> slabs;  // kept for the life of the program
};

Pools& Get() {
    // Never destroyed: objects still alive at exit give their blocks back to it.
    static Pools* pools = new Pools;
    return *pools;
}

size_t Rounded(size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

}  // namespace

void* BlockPool::Allocate(size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const size_t size = Rounded(bytes);
    Pools& pools = Get();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[size / kGrain];
    void* block = nullptr;
    if (c.free) {
        block = c.free;
        POOL_UNPOISON(block, size);
        c.free = c.free->next;
    } else {
        if (c.next == c.end) {
            const size_t count = kSlabBytes / size > 8 ? kSlabBytes / size : 8;
            // Line-aligned, so that blocks of a line's size each take one.
            char* slab = static_cast<char*>(::operator new(count * size, std::align_val_t{kLine}));
            pools.slabs.push_back(slab);
            POOL_POISON(slab, count * size);
            c.next = slab;
            c.end = slab + count * size;
        }
        block = c.next;
        c.next += size;
        POOL_UNPOISON(block, size);
    }
    return block;
}

void BlockPool::Deallocate(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const size_t size = Rounded(bytes);
    Pools& pools = Get();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[size / kGrain];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = c.free;
    c.free = f;
    POOL_POISON(block, size);
}

}  // namespace engine
