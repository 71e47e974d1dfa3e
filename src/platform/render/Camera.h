#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/RenderTexture.h"

namespace engine {

// A camera. Headless, each frame's picture is a small image of the background colour that
// then goes through the full-screen image passes of the camera's object: the OnRenderImage of
// each of its other enabled Behaviours, in component order, each one's destination becoming
// the next one's source. A Behaviour that leaves its destination untouched passes the picture
// on as it got it. The final picture stays readable until the next frame's.
class Camera : public Behaviour {
    ENGINE_OBJECT(Camera, Behaviour)
public:
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Cameras render in order of depth, lowest first; equal depths in the order they were enabled.
    float depth = 0.0f;
    float fieldOfView = 60.0f;
    int imageWidth = 8;
    int imageHeight = 8;

    // Renders now; the render stage calls it once a frame for every active, enabled camera.
    void Render();
    const RenderTexture& lastImage() const { return lastImage_; }
    int renderCount() const { return renderCount_; }

    void OnEnable() override;
    void OnDisable() override;
    static bool RendersBefore(const Camera& a, const Camera& b) { return a.depth < b.depth; }

private:
    // The picture through the passes, left in `picture`.
    void RenderInto(RenderTexture& picture, RenderTexture& destination);
    RenderTexture lastImage_;
    RenderTexture pictureSpare_, destinationSpare_;
    int renderCount_ = 0;
    bool rendering_ = false;
};

}  // namespace engine
