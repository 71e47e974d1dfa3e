#pragma once

#include <cstdint>

#include "platform/render/RenderTexture.h"

namespace engine {

class Material;

// What a pass sees for one pixel: the blit's input texture, the picture as the passes before
// it left it (the input itself for the first pass), the material and the frame number.
struct PassPixel {
    const RenderTexture& source;
    const RenderTexture& previous;
    const Material& material;
    int x, y;
    int64_t frame;
};

}  // namespace engine
