#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->GetName() == name && !r->IsDestroyed()) return r.get();
    return nullptr;
}

}  // namespace engine
