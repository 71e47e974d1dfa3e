/*
 * Looks up a scene's top-level objects.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

const std::vector<std::shared_ptr<GameObject>>& Scene::Roots() const { return roots_.All(); }

// Returns the first match in list order, passing over destroyed objects and not searching
// children; the scene keeps ownership.
GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_.All())
        if (r->GetName() == name && !r->IsDestroyed()) return r.get();
    return nullptr;
}

}  // namespace engine
