#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

// A frame stage over the active, enabled components of one kind. The components join and
// leave from their OnEnable / OnDisable (destruction disables first). Each frame, `Work` runs
// on every one that was in when the stage began and is still in when its turn comes, in the
// order they joined, or sorted by `Before` when given (ties in the order they joined).
template <class T, void (T::*Work)(), bool (*Before)(const T&, const T&) = nullptr>
class ComponentSystem : public System {
public:
    void Add(T* c) {
        if (!Contains(c)) items_.push_back(c);
    }
    void Remove(T* c) {
        if (std::erase(items_, c) != 0) ++removals_;
    }
    bool Contains(const T* c) const { return std::find(items_.begin(), items_.end(), c) != items_.end(); }

    void Run(Stage) override {
        // The turn list is kept between frames, so that a frame allocates nothing; a stage run
        // from inside a turn finds it taken and makes its own.
        std::vector<Turn> turns;
        turns.swap(turns_);
        turns.clear();
        for (size_t i = 0; i < items_.size(); ++i) turns.push_back({items_[i], i});
        if constexpr (Before != nullptr)
            std::sort(turns.begin(), turns.end(), [](const Turn& a, const Turn& b) {
                if (Before(*a.item, *b.item)) return true;
                return !Before(*b.item, *a.item) && a.joined < b.joined;
            });
        // Only after a leave can a turn name a component that is gone.
        const uint64_t removals = removals_;
        for (const Turn& t : turns)
            if ((removals_ == removals || Contains(t.item)) && !t.item->IsDestroyed() && t.item->isActiveAndEnabled())
                (t.item->*Work)();
        turns.clear();
        if (turns.capacity() > turns_.capacity()) turns_.swap(turns);
    }

    // For OnEnable / OnDisable of T.
    static void Join(T* c) {
        if (auto* s = Engine::Current().GetSystem<ComponentSystem>()) s->Add(c);
    }
    static void Leave(T* c) {
        if (auto* s = Engine::Current().GetSystem<ComponentSystem>()) s->Remove(c);
    }

private:
    struct Turn {
        T* item;
        size_t joined;
    };
    std::vector<T*> items_;
    std::vector<Turn> turns_;
    uint64_t removals_ = 0;
};

}  // namespace engine
