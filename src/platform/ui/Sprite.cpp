/*
 * Registers the sprite type without fields and builds named sprites as counted references.
 */
#include "platform/ui/Sprite.h"

namespace engine {

ENGINE_REGISTER(Sprite) {}

Ref<Sprite> Sprite::Create(std::string name) {
    auto sprite = MakeObject<Sprite>();
    sprite->SetName(std::move(name));
    return Ref<Sprite>(sprite);
}

}  // namespace engine
