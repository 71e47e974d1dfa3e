#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace engine {

struct ImagePassKind;

// Full-screen image work.
class Graphics {
public:
    // The destination becomes a copy of the source.
    static void Blit(const RenderTexture& source, RenderTexture& destination);
    // The destination, sized as the source, gets every pass of the material in order, each
    // with the source as its input. A pass name that no pass answers to is skipped with one
    // warning per material.
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material);

private:
    static const std::vector<const ImagePassKind*>& Passes(const Material& material);
};

}  // namespace engine
