#include "platform/render/Graphics.h"

#include <set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ImagePass.h"

namespace engine {

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination) { destination = source; }

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material& material) {
    const int64_t frame = Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
    // Worked on a copy: the source and the destination may be the same image.
    const RenderTexture input = source;
    RenderTexture picture = source;
    for (const std::string& name : material.passes) {
        const ImagePass::PixelFn* pass = ImagePass::Find(name);
        if (!pass) {
            static std::set<std::pair<uint64_t, std::string>> warned;
            if (warned.insert({material.GetInstanceId(), name}).second)
                Log::Warning("Material '" + material.GetName() + "' has no image pass '" + name + "'; skipped");
            continue;
        }
        RenderTexture next(input.width(), input.height());
        for (int y = 0; y < input.height(); ++y)
            for (int x = 0; x < input.width(); ++x)
                next.SetPixel(x, y, (*pass)(PassPixel{input, picture, material, x, y, frame}));
        picture = std::move(next);
    }
    destination = std::move(picture);
}

}  // namespace engine
