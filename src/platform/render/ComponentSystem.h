#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

// A frame stage over the active, enabled components of one kind. The components join and
// leave from their OnEnable / OnDisable (destruction disables first). Each frame, `Work` runs
// on every one that was in when the stage began and is still in when its turn comes, in the
// order they joined, or sorted by `Before` when given (stable).
template <class T, void (T::*Work)(), bool (*Before)(const T&, const T&) = nullptr>
class ComponentSystem : public System {
public:
    void Add(T* c) {
        if (!Contains(c)) items_.push_back(c);
    }
    void Remove(T* c) { std::erase(items_, c); }
    bool Contains(const T* c) const { return std::find(items_.begin(), items_.end(), c) != items_.end(); }

    void Run(Stage) override {
        std::vector<T*> now = items_;
        if constexpr (Before != nullptr)
            std::stable_sort(now.begin(), now.end(), [](const T* a, const T* b) { return Before(*a, *b); });
        for (T* c : now)
            if (Contains(c) && !c->IsDestroyed() && c->isActiveAndEnabled()) (c->*Work)();
    }

    // For OnEnable / OnDisable of T.
    static void Join(T* c) {
        if (auto* s = Engine::Current().GetSystem<ComponentSystem>()) s->Add(c);
    }
    static void Leave(T* c) {
        if (auto* s = Engine::Current().GetSystem<ComponentSystem>()) s->Remove(c);
    }

private:
    std::vector<T*> items_;
};

}  // namespace engine
