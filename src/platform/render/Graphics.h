#pragma once

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace engine {

// Full-screen image work.
class Graphics {
public:
    // The destination becomes a copy of the source.
    static void Blit(const RenderTexture& source, RenderTexture& destination);
    // The destination, sized as the source, gets every pass of the material in order, each
    // with the source as its input. A pass name that no pass answers to is skipped with one
    // warning per material.
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material);
};

}  // namespace engine
