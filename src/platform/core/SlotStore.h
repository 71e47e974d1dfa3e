#pragma once

#include <memory>
#include <vector>

namespace engine {

// What one engine keeps for the other parts of the platform (the device, the audio, the
// preference store, the services): one value per type, made with its defaults when first
// asked for and destroyed with the engine, the last made first. Core knows none of these
// types; each part asks for its own through the running engine, so every engine starts
// afresh and no engine sees another's.
class SlotStore {
public:
    SlotStore() = default;
    ~SlotStore() { Clear(); }
    SlotStore(const SlotStore&) = delete;
    SlotStore& operator=(const SlotStore&) = delete;

    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        auto made = std::make_unique<T>();
        T& ref = *made;
        slots_.push_back({&kKey<T>, Holder(made.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }

    template <class T>
    T* Find() const {
        for (const Slot& s : slots_)
            if (s.key == &kKey<T>) return static_cast<T*>(s.value.get());
        return nullptr;
    }

    void Clear() {
        // A value's destructor may still ask for the others: each goes while the rest are there.
        while (!slots_.empty()) {
            Holder last = std::move(slots_.back().value);
            slots_.pop_back();
            last.reset();
        }
    }

private:
    template <class T>
    static constexpr char kKey = 0;  // its address names the type
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        const void* key;
        Holder value;
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
