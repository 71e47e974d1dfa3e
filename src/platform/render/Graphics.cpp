#include "platform/render/Graphics.h"

#include <optional>
#include <set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ImagePass.h"

namespace engine {

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination) { destination = source; }

const std::vector<const ImagePassKind*>& Graphics::Passes(const Material& material) {
    if (material.foundGeneration_ == ImagePass::Generation() && material.foundFor_ == material.passes) return material.found_;
    material.found_.clear();
    for (const std::string& name : material.passes) {
        if (const ImagePassKind* pass = ImagePass::Find(name)) {
            material.found_.push_back(pass);
            continue;
        }
        static std::set<std::pair<uint64_t, std::string>> warned;
        if (warned.insert({material.GetInstanceId(), name}).second)
            Log::Warning("Material '" + material.GetName() + "' has no image pass '" + name + "'; skipped");
    }
    material.foundFor_ = material.passes;
    material.foundGeneration_ = ImagePass::Generation();
    return material.found_;
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material& material) {
    const int64_t frame = Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
    // The source and the destination may be the same image: then the input is a copy.
    std::optional<RenderTexture> copy;
    if (&source == &destination) copy.emplace(source);
    const RenderTexture& input = copy ? *copy : source;

    // Looked up by name once, then kept by the material.
    const std::vector<const ImagePassKind*>& passes = Passes(material);
    const size_t count = passes.size();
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
    for (const ImagePassKind* pass : passes) {
        ImagePass::Run(*pass, input, *previous, material, frame, *target);
        previous = target;
        target = target == &destination && scratch ? &*scratch : &destination;
    }
}

}  // namespace engine
