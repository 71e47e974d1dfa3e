#pragma once

#include <map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// The first-person package's store of reusable objects, kept under the pool's own object and
// switched off until handed out again. Objects are filed under registry indices that the
// scene gives them (a usable object's pool index, say).
class ObjectPool : public Behaviour {
    ENGINE_OBJECT(ObjectPool, Behaviour)
public:
    // The pool of the running scene: the first active one; none when the scene has no pool.
    static ObjectPtr<ObjectPool> Current();

    // Takes `go` under the pool (world pose kept) and switches it off.
    void Return(GameObject* go, int registryIndex);
    // Hands out an object filed under `registryIndex`, switched on again; none when empty.
    GameObject* Take(int registryIndex);
    int AvailableCount(int registryIndex) const;

private:
    std::map<int, std::vector<Ref<GameObject>>> available_;
};

}  // namespace engine
