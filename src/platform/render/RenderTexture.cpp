/*
 * Holds an image either as written pixels or as a pending recipe that can produce them. Fill,
 * Resize and Defer only record a recipe; reading the pixels settles it into memory first, while
 * Overwrite drops it because the caller writes everything. As long as a recipe is pending, the
 * size and contents of the pixel vector mean nothing. Settling happens inside const methods, so
 * even reading one texture from two threads at once needs outside locking.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// One counter for all textures, so Touch never gives two of them the same version.
uint64_t lastVersion = 0;

// Its address doubles as the mark of a one-colour image: GetPixel and UniformColor compare the
// pending `write` with it.
void FillWith(const RenderTexture::Recipe& recipe, int width, int height, Color* out) {
    std::fill_n(out, static_cast<size_t>(width) * static_cast<size_t>(height), recipe.color);
}

}  // namespace

RenderTexture::RenderTexture() { Touch(); }

// The pixels are written at once here, so UniformColor is null for the new image, unlike after
// Resize.
RenderTexture::RenderTexture(int width, int height, const Color& fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {
    Touch();
}

RenderTexture::RenderTexture(const RenderTexture& other)
    : width_(other.width_), height_(other.height_), pending_(other.pending_) {
    // A pending source has no valid pixels to copy; its recipe is enough.
    if (!pending_.write) pixels_ = other.pixels_;
    Touch();
}

RenderTexture::RenderTexture(RenderTexture&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)), pending_(other.pending_) {
    Touch();
    // The source is left as a settled 0 by 0 image that can be used again.
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.pending_ = {};
    other.Touch();
}

RenderTexture& RenderTexture::operator=(const RenderTexture& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pending_ = other.pending_;
        // Pending pixels are written out from the recipe when read; the memory here stays for them.
        if (!pending_.write) pixels_ = other.pixels_;
    }
    // Assigning an image to itself also counts as a change.
    Touch();
    return *this;
}

RenderTexture& RenderTexture::operator=(RenderTexture&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        pending_ = std::exchange(other.pending_, Recipe{});
        other.pixels_.clear();
        other.Touch();
    }
    Touch();
    return *this;
}

void swap(RenderTexture& a, RenderTexture& b) noexcept {
    std::swap(a.width_, b.width_);
    std::swap(a.height_, b.height_);
    a.pixels_.swap(b.pixels_);
    std::swap(a.pending_, b.pending_);
    std::swap(a.version_, b.version_);
}

void RenderTexture::Touch() { version_ = ++lastVersion; }

void RenderTexture::WritePending() const {
    // Emptying `pending_` marks the pixels as settled; the local copy keeps the recipe for the
    // call below.
    const Recipe recipe = std::exchange(pending_, Recipe{});
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    recipe.write(recipe, width_, height_, pixels_.data());
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return Color(0, 0, 0, 0);
    // Every coordinate has this colour, so neither clamping nor writing out is needed.
    if (pending_.write == &FillWith) return pending_.color;
    Settle();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Without this, a recipe still pending would later be written over the new pixel.
    Settle();
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
    Touch();
}

void RenderTexture::Fill(const Color& color) { Resize(width_, height_, color); }

void RenderTexture::Resize(int width, int height, const Color& fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pending_.write = &FillWith;
    pending_.color = fill;
    Touch();
}

void RenderTexture::Reserve(int width, int height) {
    pixels_.reserve(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)));
}

Color* RenderTexture::Overwrite(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Must go before the caller writes, or the next read would run the old recipe over the new
    // pixels.
    pending_ = {};
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    Touch();
    return pixels_.data();
}

void RenderTexture::Defer(int width, int height, const Recipe& recipe) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pending_ = recipe;
    Touch();
}

// The pointer leads into `pending_`: settling or changing the image changes what it points to, so
// copy the colour before either.
const Color* RenderTexture::UniformColor() const { return pending_.write == &FillWith ? &pending_.color : nullptr; }

bool RenderTexture::operator==(const RenderTexture& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    return pixels() == other.pixels();
}

}  // namespace engine
