#include "platform/render/Graphics.h"

#include <optional>
#include <set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ImagePass.h"

namespace engine {

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination) { destination = source; }

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material& material) {
    const int64_t frame = Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
    // The source and the destination may be the same image: then the input is a copy.
    std::optional<RenderTexture> copy;
    if (&source == &destination) copy.emplace(source);
    const RenderTexture& input = copy ? *copy : source;

    int count = 0;
    for (const std::string& name : material.passes) {
        if (ImagePass::Find(name)) {
            ++count;
            continue;
        }
        static std::set<std::pair<uint64_t, std::string>> warned;
        if (warned.insert({material.GetInstanceId(), name}).second)
            Log::Warning("Material '" + material.GetName() + "' has no image pass '" + name + "'; skipped");
    }
    if (count == 0) {
        destination = input;
        return;
    }

    // The passes write by turns into the destination and a scratch image, so that the last one
    // lands in the destination: a material of one pass, the usual kind, needs no other image.
    std::optional<RenderTexture> scratch;
    if (count > 1) scratch.emplace();
    RenderTexture* target = count % 2 == 1 ? &destination : &*scratch;
    const RenderTexture* previous = &input;
    for (const std::string& name : material.passes) {
        const ImagePass::PixelFn* pass = ImagePass::Find(name);
        if (!pass) continue;
        target->Resize(input.width(), input.height());
        for (int y = 0; y < input.height(); ++y)
            for (int x = 0; x < input.width(); ++x)
                target->SetPixel(x, y, (*pass)(PassPixel{input, *previous, material, x, y, frame}));
        previous = target;
        target = target == &destination && scratch ? &*scratch : &destination;
    }
}

}  // namespace engine
