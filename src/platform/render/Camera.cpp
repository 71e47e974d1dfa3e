#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ComponentSystem.h"

namespace engine {

namespace {
// The render stage: every active, enabled camera renders once a frame, whatever the time scale.
using RenderStage = ComponentSystem<Camera, &Camera::Render, &Camera::RendersBefore>;
[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::Render, 100, []() -> std::unique_ptr<System> { return std::make_unique<RenderStage>(); });
    return true;
}();
}  // namespace

ENGINE_REGISTER(Camera) {
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("imageWidth", &Camera::imageWidth);
    t.Field("imageHeight", &Camera::imageHeight);
}

void Camera::Render() {
    RenderTexture picture(imageWidth, imageHeight, backgroundColor);
    const auto components = gameObject()->Components();
    for (const auto& c : components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b == this || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        RenderTexture destination(picture.width(), picture.height());
        const uint64_t untouched = destination.version();
        Engine::Safely("OnRenderImage", b, [&] { b->OnRenderImage(picture, destination); });
        if (destination.version() != untouched) picture = std::move(destination);
    }
    lastImage_ = std::move(picture);
    ++renderCount_;
}

void Camera::OnEnable() { RenderStage::Join(this); }

void Camera::OnDisable() { RenderStage::Leave(this); }

}  // namespace engine
