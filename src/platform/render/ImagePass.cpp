#include "platform/render/ImagePass.h"

#include <algorithm>
#include <map>

#include "platform/render/Material.h"

namespace engine {

namespace {

std::map<std::string, ImagePass::PixelFn, std::less<>>& Passes() {
    static std::map<std::string, ImagePass::PixelFn, std::less<>> passes = [] {
        std::map<std::string, ImagePass::PixelFn, std::less<>> p;
        p["invert"] = [](const PassPixel& in) {
            const Color c = in.previous.GetPixel(in.x, in.y);
            return Color(1 - c.r, 1 - c.g, 1 - c.b, c.a);
        };
        p["noise"] = [](const PassPixel& in) {
            const Color c = in.previous.GetPixel(in.x, in.y);
            const float shift = (ImagePass::Grain(in.frame, in.x, in.y) - 0.5f) * in.material.intensity;
            auto channel = [shift](float v) { return std::clamp(v + shift, 0.0f, 1.0f); };
            return Color(channel(c.r), channel(c.g), channel(c.b), c.a);
        };
        return p;
    }();
    return passes;
}

}  // namespace

void ImagePass::Register(std::string name, PixelFn fn) { Passes()[std::move(name)] = std::move(fn); }

const ImagePass::PixelFn* ImagePass::Find(std::string_view name) {
    auto& p = Passes();
    auto it = p.find(name);
    return it == p.end() ? nullptr : &it->second;
}

std::vector<std::string> ImagePass::Names() {
    std::vector<std::string> out;
    for (const auto& [name, fn] : Passes()) out.push_back(name);
    return out;
}

float ImagePass::Grain(int64_t frame, int x, int y) {
    // splitmix64 over the three coordinates.
    uint64_t h = static_cast<uint64_t>(frame) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    h += 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace engine
