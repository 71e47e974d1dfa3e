/*
 * Keeps the image passes in one table by name and runs a found pass over a picture in one of three
 * ways: from the picture's single known colour, over the whole picture at once, or pixel by pixel
 * through a registered function. Names become pointers through Find, and Run takes such a pointer
 * without looking it up again. The table starts with two passes and grows through Register, which
 * also raises the generation that holders of pointers compare with their own. Noise over one
 * colour is only noted as a recipe, so its grain is computed when the pixels are read.
 */
#include "platform/render/ImagePass.h"

#include <algorithm>
#include <map>

#include "platform/render/Material.h"

namespace engine {

// A pass of the whole picture, or one asked pixel by pixel. A whole-picture pass may also know
// its outcome over a picture of one colour without going through the pixels.
struct ImagePassKind {
    using ImageFn = void (*)(const RenderTexture& previous, const Material& material, int64_t frame, Color* out);
    using OverColorFn = void (*)(const Color& color, int width, int height, const Material& material, int64_t frame,
                                 RenderTexture& target);
    ImageFn image = nullptr;
    OverColorFn overColor = nullptr;
    // Set for passes registered in code; Run falls through to it when both function pointers above
    // are null.
    ImagePass::PixelFn pixel;
};

namespace {

// Nothing is clamped: a channel of 1.5 becomes -0.5.
Color Inverted(const Color& c) { return Color(1 - c.r, 1 - c.g, 1 - c.b, c.a); }

// The built-in passes write every pixel of `out`, sized as `previous`.
void Invert(const RenderTexture& previous, const Material&, int64_t, Color* out) {
    for (const Color& c : previous.pixels()) *out++ = Inverted(c);
}

void InvertColor(const Color& color, int width, int height, const Material&, int64_t, RenderTexture& target) {
    target.Resize(width, height, Inverted(color));
}

// One shift serves all three channels, so the grain changes brightness. With intensity 0.25, a
// grain of 0.9 gives (0.9 - 0.5) * 0.25 = 0.1, and a channel of 0.95 stops at 1.
Color Grained(const Color& c, float intensity, int64_t frame, int x, int y) {
    const float shift = (ImagePass::Grain(frame, x, y) - 0.5f) * intensity;
    auto channel = [shift](float v) { return std::clamp(v + shift, 0.0f, 1.0f); };
    return Color(channel(c.r), channel(c.g), channel(c.b), c.a);
}

void Noise(const RenderTexture& previous, const Material& material, int64_t frame, Color* out) {
    const auto& in = previous.pixels();
    const int width = previous.width(), height = previous.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *out++ = Grained(in[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)],
                             material.intensity, frame, x, y);
}

// Writes what NoiseOverColor put off, through the same Grained call as Noise, so late pixels equal
// those written at once.
void GrainOver(const RenderTexture::Recipe& recipe, int width, int height, Color* out) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *out++ = Grained(recipe.color, recipe.amount, recipe.frame, x, y);
}

void NoiseOverColor(const Color& color, int width, int height, const Material& material, int64_t frame,
                    RenderTexture& target) {
    // Intensity and frame are copied into the recipe: changing the material later does not alter a
    // picture still pending.
    target.Defer(width, height, RenderTexture::Recipe{&GrainOver, color, frame, material.intensity});
}

struct Registry {
    // A map keeps its elements in place, so pointers from Find survive the adding of other names.
    std::map<std::string, ImagePassKind, std::less<>> passes{{"invert", {&Invert, &InvertColor, {}}},
                                                             {"noise", {&Noise, &NoiseOverColor, {}}}};
    // Starts above the 0 that a new Material holds, so a fresh material never passes for one
    // already looked up.
    uint64_t generation = 1;
};

Registry& Passes() {
    static Registry registry;
    return registry;
}

}  // namespace

void ImagePass::Register(std::string name, PixelFn fn) {
    Registry& r = Passes();
    // An existing name is overwritten in place: old pointers to it now lead to the new pass.
    r.passes[std::move(name)] = ImagePassKind{nullptr, nullptr, std::move(fn)};
    ++r.generation;
}

const ImagePassKind* ImagePass::Find(std::string_view name) {
    auto& p = Passes().passes;
    auto it = p.find(name);
    return it == p.end() ? nullptr : &it->second;
}

std::vector<std::string> ImagePass::Names() {
    std::vector<std::string> out;
    for (const auto& [name, kind] : Passes().passes) out.push_back(name);
    return out;
}

uint64_t ImagePass::Generation() { return Passes().generation; }

void ImagePass::Run(const ImagePassKind& pass, const RenderTexture& source, const RenderTexture& previous,
                    const Material& material, int64_t frame, RenderTexture& target) {
    // The passes before this one left `previous` sized as the source.
    if (pass.overColor && previous.UniformColor()) {
        // A copy: `previous` may be `target`.
        const Color color = *previous.UniformColor();
        pass.overColor(color, previous.width(), previous.height(), material, frame, target);
        return;
    }
    if (pass.image) {
        pass.image(previous, material, frame, target.Overwrite(previous.width(), previous.height()));
        return;
    }
    target.Resize(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const PassPixel in{source, previous, material, x, y, frame};
            target.SetPixel(x, y, pass.pixel(in));
        }
}

float ImagePass::Grain(int64_t frame, int x, int y) {
    // splitmix64 over the three coordinates.
    uint64_t h = static_cast<uint64_t>(frame) * 0x9E3779B97F4A7C15ull;
    // x takes the high half and y the low one; going through uint32_t keeps the sign bits of a
    // negative y out of x's half.
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    h += 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, still below
    // 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace engine
