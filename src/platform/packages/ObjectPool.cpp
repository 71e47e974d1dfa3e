/*
 * Return parents an object to the pool, switches it off and files it under its index; Take hands
 * out the oldest entry of that index. An entry counts as available only while its object exists
 * and is still a direct child of the pool. Take leaves the parent as it is, so moving the object
 * elsewhere is up to the caller.
 */
#include "platform/packages/ObjectPool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

ENGINE_REGISTER(ObjectPool) {}

ObjectPtr<ObjectPool> ObjectPool::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().FindFirstActive<ObjectPool>();
}

void ObjectPool::Return(GameObject* go, int registryIndex) {
    if (IsDestroyed()) {
        Log::Warning("Return on a destroyed ObjectPool ignored");
        return;
    }
    if (!go || go->IsDestroyed()) {
        Log::Warning("ObjectPool: a destroyed object cannot be returned");
        return;
    }
    go->transform()->SetParent(transform(), true);
    go->SetActive(false);
    auto& list = available_[registryIndex];
    // Filed twice under one index, the same object could be handed out by two calls of Take.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == go; }))
        list.emplace_back(go);
}

GameObject* ObjectPool::Take(int registryIndex) {
    if (IsDestroyed()) {
        Log::Warning("Take on a destroyed ObjectPool ignored");
        return nullptr;
    }
    auto it = available_.find(registryIndex);
    if (it == available_.end()) return nullptr;
    auto& list = it->second;
    // Objects destroyed or taken elsewhere since they came back are dropped.
    std::erase_if(list, [&](const Ref<GameObject>& r) { return !r.exists() || r->transform()->parent() != transform(); });
    if (list.empty()) return nullptr;
    GameObject* go = list.front().get();
    list.erase(list.begin());
    go->SetActive(true);
    return go;
}

int ObjectPool::AvailableCount(int registryIndex) const {
    auto it = available_.find(registryIndex);
    if (it == available_.end() || IsDestroyed()) return 0;
    // Stale entries are skipped here but stay in the list; Take is what erases them.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [&](const Ref<GameObject>& r) {
        return r.exists() && r->transform()->parent() == transform();
    }));
}

}  // namespace engine
