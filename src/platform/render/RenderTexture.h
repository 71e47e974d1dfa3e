#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

// A small software image, RGBA floats. Every change gives it a new version, so whoever hands
// one to a callback can tell whether the callback wrote to it.
//
// Pixels that follow from one colour (a fill, or a pass over a picture of one colour) are
// written out only when something reads them: most frames' pictures are never looked at.
class RenderTexture {
public:
    // How pixels not written out yet come about: `write` fills a picture of the texture's size
    // from the recipe's colour, frame number and amount.
    struct Recipe {
        using WriteFn = void (*)(const Recipe& recipe, int width, int height, Color* out);
        WriteFn write = nullptr;
        Color color{0, 0, 0, 0};
        int64_t frame = 0;
        float amount = 0;
    };

    RenderTexture();
    RenderTexture(int width, int height, const Color& fill = Color(0, 0, 0, 0));
    RenderTexture(const RenderTexture& other);
    RenderTexture(RenderTexture&& other) noexcept;
    RenderTexture& operator=(const RenderTexture& other);
    RenderTexture& operator=(RenderTexture&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    // Coordinates outside the image read the nearest edge pixel; an empty image reads clear.
    Color GetPixel(int x, int y) const;
    // Coordinates outside the image are ignored.
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    // New size, every pixel `fill`; the pixels' memory is kept when it is large enough.
    void Resize(int width, int height, const Color& fill = Color(0, 0, 0, 0));
    // Room for an image of that size; the image itself stays as it is.
    void Reserve(int width, int height);
    // New size, and every pixel to be written by the caller, in rows from the top: what the
    // pixels held is not kept.
    Color* Overwrite(int width, int height);
    // New size, and pixels that `recipe` writes when they are read.
    void Defer(int width, int height, const Recipe& recipe);
    // The colour of every pixel when the image is known to be of one colour without looking
    // at its pixels (a fill not yet written out), else null.
    const Color* UniformColor() const;
    const std::vector<Color>& pixels() const {
        Settle();
        return pixels_;
    }
    uint64_t version() const { return version_; }

    // The two images trade places, each with its version.
    friend void swap(RenderTexture& a, RenderTexture& b) noexcept;

    // Same size and the same pixels.
    bool operator==(const RenderTexture& other) const;

private:
    void Touch();
    // Writes out pending pixels; what they are does not change, so neither does the version.
    void Settle() const {
        if (pending_.write) WritePending();
    }
    void WritePending() const;
    int width_ = 0, height_ = 0;
    mutable std::vector<Color> pixels_;
    mutable Recipe pending_;  // `write` null: `pixels_` holds the picture
    uint64_t version_ = 0;
};

}  // namespace engine
