#include "platform/render/Camera.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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
    // A destroyed camera's object may be gone already.
    if (IsDestroyed()) {
        Log::Warning("Render on a destroyed Camera ignored");
        return;
    }
    // The pictures are kept from frame to frame, so that a frame allocates nothing; a Render
    // from inside a pass finds them taken and makes its own.
    if (rendering_) {
        RenderTexture picture, destination;
        RenderInto(picture, destination);
        lastImage_ = std::move(picture);
    } else {
        rendering_ = true;
        RenderInto(pictureSpare_, destinationSpare_);
        swap(lastImage_, pictureSpare_);
        rendering_ = false;
    }
    ++renderCount_;
}

void Camera::RenderInto(RenderTexture& picture, RenderTexture& destination) {
    picture.Resize(imageWidth, imageHeight, backgroundColor);
    // By place, those the object had when the render began: a pass may add components to it,
    // and none is taken away before the end of the frame.
    const auto& components = gameObject()->Components();
    const size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        auto* b = ObjectCast<Behaviour>(components[i].get());
        if (!b || b == this || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        destination.Resize(picture.width(), picture.height());
        const uint64_t untouched = destination.version();
        Engine::Safely("OnRenderImage", b, [&] { b->OnRenderImage(picture, destination); });
        if (destination.version() != untouched) swap(picture, destination);
    }
}

void Camera::OnEnable() {
    // Room for the pictures a frame passes between is made now, not in the frames that render.
    for (RenderTexture* image : {&pictureSpare_, &destinationSpare_, &lastImage_}) image->Reserve(imageWidth, imageHeight);
    RenderStage::Join(this);
}

void Camera::OnDisable() { RenderStage::Leave(this); }

}  // namespace engine
