/*
 * Registers the material's fields with the type system and creates named materials, whose pass
 * names are stored unchecked until Graphics looks them up.
 */
#include "platform/render/Material.h"

namespace engine {

ENGINE_REGISTER(Material) {
    t.Field("passes", &Material::passes).Help("Image passes, run in order.");
    t.Field("intensity", &Material::intensity).Range(0, 1);
}

Ref<Material> Material::Create(std::string name, std::vector<std::string> passes) {
    auto material = MakeObject<Material>();
    material->SetName(std::move(name));
    material->passes = std::move(passes);
    return Ref<Material>(material);
}

}  // namespace engine
