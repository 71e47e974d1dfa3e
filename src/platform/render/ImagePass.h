#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/PassPixel.h"
#include "platform/render/RenderTexture.h"

namespace engine {

struct ImagePassKind;

// The image passes that materials name, registered in code by kind. Built in:
//   "invert"  one minus each colour channel, alpha kept;
//   "noise"   film grain that changes every frame and is the same in every run (a hash of
//             frame and pixel, so the game's random numbers are left alone), scaled by the
//             material's intensity.
// The built-in ones work on the whole picture in one call; a pass registered in code is asked
// pixel by pixel.
class ImagePass {
public:
    using PixelFn = std::function<Color(const PassPixel&)>;
    // Replaces a pass of the same name.
    static void Register(std::string name, PixelFn fn);
    static const ImagePassKind* Find(std::string_view name);
    static bool Exists(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    // Changes with every registration, so that what was looked up can tell it is still good.
    static uint64_t Generation();
    // `target`, sized as `source`, gets the pass over `previous` (see PassPixel).
    static void Run(const ImagePassKind& pass, const RenderTexture& source, const RenderTexture& previous,
                    const Material& material, int64_t frame, RenderTexture& target);
    // The grain value of the "noise" pass, in [0, 1).
    static float Grain(int64_t frame, int x, int y);
};

}  // namespace engine
