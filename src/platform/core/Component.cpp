/*
 * Answers name, tag and transform from the owning game object, so all its components share them.
 * Without an object the getters fall back to defaults and SetName does nothing.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(Component) {}

ObjectPtr<Transform> Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::GetName() const {
    // Static because the getter returns a reference that must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->GetName() : none;
}

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(const std::string& tag) const { return this->tag() == tag; }

}  // namespace engine
